/*
 * Shows a tool path's check entries as a table and acts on the selected one. A row number is also
 * the index of its entry, and this links the table, drawing and editing. The model keeps no
 * results but reads the entry whenever a text is asked for, so after a run or an edit a Refresh is
 * enough. Flagged codes are drawn by filling the shared list of temporary objects and then
 * repainting the active view.
 */
#include "DialogRenderingObjectCodeCheck.h"

#include "DialogButtons.h"
#include "MainFrame.h"
#include "NcCheckReferenceValue.h"
#include "ReportList.h"
#include "scene/DisplayObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PrintfText.h"
#include "scene/RenderingObjectToolPath.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// The order matters: Text treats column 3 as the count and hands the other column numbers to
// NcCheckCellText.
constexpr ReportColumn kCheckColumns[] = {
    {"チェック名", Qt::AlignLeft, 90},
    {"基準値名", Qt::AlignLeft, 90},
    {"基準値", Qt::AlignRight, 60},
    {"行数", Qt::AlignRight, 40},
};

// One row per check entry of the path; a row's position is its entry index.
class CheckListModel : public CReportListModel {
public:
    CheckListModel(CRenderingObjectToolPath& toolPath, QObject* parent)
        : CReportListModel(kCheckColumns, parent), m_toolPath(toolPath),
          m_rows(static_cast<int>(toolPath.GetCheckEntries().size()))
    {
    }
    // The table is flat, so a valid parent, meaning a row, has no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }

    QString Text(int row, int column) const override
    {
        const std::vector<NcCodeCheckEntry>& entries = m_toolPath.GetCheckEntries();
        // The row count is fixed but the entries are read live, so a row beyond a list that has
        // become shorter gives an empty text.
        if (row < 0 || static_cast<std::size_t>(row) >= entries.size())
            return {};
        const NcCodeCheckEntry& entry = entries[static_cast<std::size_t>(row)];
        // A check that has not run shows "未" instead of a number, which sets it apart from one
        // that ran and flagged 0 codes.
        if (column == 3)
            return entry.Checked ? PrintfText("%5d", static_cast<int>(entry.Indices.size()))
                                 : QStringLiteral("未");
        return NcCheckCellText(entry.CheckName, entry.ReferenceValueName, entry.ReferenceValue, column);
    }

private:
    CRenderingObjectToolPath& m_toolPath;
    int m_rows;  // the entries present when the dialog opened
};

}  // namespace

CDialogRenderingObjectCodeCheck::CDialogRenderingObjectCodeCheck(CRenderingObject* object)
    : CDialogRenderingObject(IDD, object), m_list(new CReportList(1202, this))
{
    setSizeGripEnabled(true);
    auto* run = CommandButton(1104, "チェック実行", this);
    auto* draw = CommandButton(1117, "描画", this);
    connect(run, &QPushButton::clicked, this, &CDialogRenderingObjectCodeCheck::OnBnClickedRunCheck);
    connect(draw, &QPushButton::clicked, this, &CDialogRenderingObjectCodeCheck::OnBnClickedDraw);
    // The list keeps its top edge and fills the rest to one pixel from the edges.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(1, 6, 1, 1);
    layout->addWidget(run, 0, 0);
    layout->addWidget(draw, 0, 1);
    layout->setColumnStretch(2, 1);
    layout->addWidget(m_list, 1, 0, 1, 3);
    resize(300, 220);
    OnInitDialog();
}

// Runs at the end of the constructor, once the list widget exists. For an object that is no tool
// path it returns before a model is set, and the null m_model and m_toolPath then turn the other
// methods into no-ops or empty results.
bool CDialogRenderingObjectCodeCheck::OnInitDialog()
{
    m_toolPath = dynamic_cast<CRenderingObjectToolPath*>(TargetObject());
    if (!m_toolPath)
        return false;
    setWindowTitle(m_toolPath->GetName());
    m_model = new CheckListModel(*m_toolPath, this);
    m_list->SetModel(m_model);
    connect(m_list, &CReportList::RightClicked, this, &CDialogRenderingObjectCodeCheck::OnNMRClickList);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CDialogRenderingObjectCodeCheck::OnNMDblclkList);
    return true;
}

QString CDialogRenderingObjectCodeCheck::CellText(int row, int column) const
{
    // Going through data() instead of Text gives the same string the view receives.
    return m_model ? m_model->data(m_model->index(row, column), Qt::DisplayRole).toString() : QString();
}

void CDialogRenderingObjectCodeCheck::InvalidateList()
{
    if (m_model)
        m_model->Refresh();
}

void CDialogRenderingObjectCodeCheck::OnBnClickedRunCheck()
{
    if (!m_toolPath)
        return;
    // The size is read again on each pass, so the index stays in range even if a check changes the
    // list.
    for (std::size_t i = 0; i < m_toolPath->GetCheckEntries().size(); ++i)
        m_toolPath->RunCodeCheck(i);
    InvalidateList();
}

void CDialogRenderingObjectCodeCheck::OnBnClickedDraw()
{
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    // The old overlays go before the selection is looked at, so pressing the button with no row
    // selected just erases them.
    overlays.RemoveAll();
    const int row = m_list->GetSelectedRow();
    if (m_toolPath && row >= 0 && static_cast<std::size_t>(row) < m_toolPath->GetCheckEntries().size()) {
        for (const std::uint32_t k : m_toolPath->GetCheckEntries()[static_cast<std::size_t>(row)].Indices) {
            // Indices come from a plug-in: one past the last code stands for
            // the start of the program, anything further names no code.
            TQvVector3f end;
            if (!m_toolPath->GetCodeEndPoint(k, end))
                continue;
            // Each code that has an end point adds two overlays, its path and its end point: three
            // indices of which one names no code give four overlays. The vector is made anew in
            // each pass because it is moved into the overlay.
            std::vector<TQvVector3f> polyline;
            m_toolPath->GetCodePolyline(k, polyline);
            overlays.Append(std::make_unique<CDisplayObject>(std::move(polyline)));
            overlays.Append(std::make_unique<CDisplayObject>(end));
        }
    }
    CMainFrame::InvalidateActiveView();
}

// The pointer leads into the path's own entry list, so an edit through it changes the check
// itself. Use it at once and do not keep it, since a change to the list can invalidate it.
NcCodeCheckEntry* CDialogRenderingObjectCodeCheck::SelectedEntryWithValue() const
{
    const int row = m_list->GetSelectedRow();
    if (!m_toolPath || row < 0 || static_cast<std::size_t>(row) >= m_toolPath->GetCheckEntries().size())
        return nullptr;
    NcCodeCheckEntry& entry = m_toolPath->GetCheckEntries()[static_cast<std::size_t>(row)];
    return entry.ReferenceValueName.isEmpty() ? nullptr : &entry;
}

void CDialogRenderingObjectCodeCheck::OnNMRClickList(const QPoint& globalPos)
{
    // The menu opens only for an entry with a named reference value, and the edit follows only
    // when the menu call returns true.
    if (SelectedEntryWithValue() && ExecReferenceValueMenu(this, globalPos))
        OnReferenceValue();
}

void CDialogRenderingObjectCodeCheck::OnNMDblclkList()
{
    if (SelectedEntryWithValue())
        OnReferenceValue();
}

void CDialogRenderingObjectCodeCheck::OnReferenceValue()
{
    // The entry is looked up again because this method can also be called directly, without the
    // tests of the mouse handlers.
    if (NcCodeCheckEntry* entry = SelectedEntryWithValue())
        EditReferenceValue(this, entry->ReferenceValueName, entry->ReferenceValue);
    InvalidateList();
}

void CDialogRenderingObjectCodeCheck::OnDestroy()
{
    // Every overlay goes, also those other dialogs drew.
    CManagerTemporaryObject::GetInstance()->GetList().RemoveAll();
    CMainFrame::InvalidateActiveView();
}
