/*
 * Lists the checks of one tool path object with their reference values and lets the user change a
 * value by double click or from a right-click menu. The page copies the entries into m_rows, a
 * small model reads its cells through the page, and edits touch just the copies. ApplySettings
 * later writes the values back to the entries by position.
 */
#include "FormviewOptionToolPathDefaultNcCodeCheck.h"

#include "NcCheckReferenceValue.h"
#include "ReportList.h"
#include "scene/RenderingObjectToolPath.h"

#include <QVBoxLayout>

namespace {

constexpr ReportColumn kColumns[] = {
    {"チェック名", Qt::AlignLeft, 90},
    {"基準値名", Qt::AlignLeft, 90},
    {"基準値", Qt::AlignRight, 60},
};

// Keeps no rows of its own: the row count and cell texts are asked from the page each time, so the
// page's m_rows stays the one place to change.
class RowModel : public CReportListModel {
public:
    RowModel(const CFormviewOptionToolPathDefaultNcCodeCheck& page, QObject* parent)
        : CReportListModel(kColumns, parent), m_page(page)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent asks for the children of a row, and a flat list has none.
        return parent.isValid() ? 0 : static_cast<int>(m_page.Rows().size());
    }
    QString Text(int row, int column) const override { return m_page.CellText(row, column); }

private:
    // Held by reference, so the page must live as long as the model is in use.
    const CFormviewOptionToolPathDefaultNcCodeCheck& m_page;
};

}  // namespace

CFormviewOptionToolPathDefaultNcCodeCheck::CFormviewOptionToolPathDefaultNcCodeCheck(
    CRenderingObjectToolPath* object, QWidget* parent)
    : CSettingsPage(IDD, parent), m_object(object), m_list(new CReportList(1202, this))
{
    for (const NcCodeCheckEntry& entry : object->GetCheckEntries())
        m_rows.push_back({entry.CheckName, entry.ReferenceValueName, entry.ReferenceValue});
    m_model = new RowModel(*this, this);
    m_list->SetModel(m_model);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    connect(m_list, &CReportList::RightClicked, this, &CFormviewOptionToolPathDefaultNcCodeCheck::OnNMRClickList);
    connect(m_list, &QAbstractItemView::doubleClicked, this,
            &CFormviewOptionToolPathDefaultNcCodeCheck::OnNMDblclkList);
}

QString CFormviewOptionToolPathDefaultNcCodeCheck::CellText(int row, int column) const
{
    // The sign is tested before the cast, which would turn -1 into a very large number. A row out
    // of range gives an empty text.
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return {};
    const Row& r = m_rows[static_cast<std::size_t>(row)];
    return NcCheckCellText(r.CheckName, r.ReferenceValueName, r.ReferenceValue, column);
}

void CFormviewOptionToolPathDefaultNcCodeCheck::ApplySettings(bool ok)
{
    if (!ok)
        return;
    std::vector<NcCodeCheckEntry>& entries = m_object->GetCheckEntries();
    // The loop ends with the shorter of the two: with 5 rows but 3 entries, rows 3 and 4 are
    // skipped.
    for (std::size_t i = 0; i < m_rows.size() && i < entries.size(); ++i)
        entries[i].ReferenceValue = m_rows[i].ReferenceValue;
}

// The pointer leads into m_rows, which is filled only in the constructor, so it stays valid while
// the value is being edited.
CFormviewOptionToolPathDefaultNcCodeCheck::Row* CFormviewOptionToolPathDefaultNcCodeCheck::SelectedRowWithValue()
{
    const int row = m_list->GetSelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return nullptr;
    Row& r = m_rows[static_cast<std::size_t>(row)];
    return r.ReferenceValueName.isEmpty() ? nullptr : &r;
}

void CFormviewOptionToolPathDefaultNcCodeCheck::OnNMRClickList(const QPoint& globalPos)
{
    // The row is tested first, so no menu opens when nothing is selected or the check takes no
    // value.
    if (SelectedRowWithValue() && ExecReferenceValueMenu(this, globalPos))
        OnReferenceValue();
}

void CFormviewOptionToolPathDefaultNcCodeCheck::OnNMDblclkList()
{
    if (SelectedRowWithValue())
        OnReferenceValue();
}

void CFormviewOptionToolPathDefaultNcCodeCheck::OnReferenceValue()
{
    // This method is public, so it looks up the row itself instead of relying on the test in the
    // click handlers.
    if (Row* row = SelectedRowWithValue())
        EditReferenceValue(this, row->ReferenceValueName, row->ReferenceValue);
    m_model->Refresh();
}
