// The main view as the pick manager's report sink: the open measure and
// element-property dialogs show the reports, and a tool path's open code list
// selects the picked code's row.
#include "DialogPickReport.h"
#include "DialogRenderingObjectCodeList.h"
#include "TimingReport.h"
#include "Vesk3DView.h"

namespace {

CDialogPickReport* ReportDialogOf(QDialog* slot) { return qobject_cast<CDialogPickReport*>(slot); }

}  // namespace

bool CVesk3DView::IsReportDialogOpen(ReportDialog dialog) const
{
    return ReportDialogOf(dialog == RD_MEASURE ? MeasureDialog : ElementPropertyDialog) != nullptr;
}

void CVesk3DView::SetReportText(ReportDialog dialog, const QString& text)
{
    if (CDialogPickReport* open = ReportDialogOf(dialog == RD_MEASURE ? MeasureDialog : ElementPropertyDialog))
        open->SetResultText(text);
    if (m_timing)
        m_timing->Reported();
}

void CVesk3DView::SelectCodeRow(CRenderingObject* object, std::uint32_t index)
{
    CRenderingObjectDialog* open = object->FindDialog(CDialogRenderingObjectCodeList::IDD, object);
    if (auto* codeList = dynamic_cast<CDialogRenderingObjectCodeList*>(open))
        codeList->SelectCode(index);
}
