#include "DialogIsSolid.h"

#include "MainFrame.h"
#include "OpenEdgeReport.h"
#include "PickedObjects.h"
#include "UserMessage.h"
#include "WaitCursorScope.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <memory>
#include <new>

CDialogIsSolid::CDialogIsSolid(QWidget* parent)
    : CDialogCalcResult(CVesk3DManagerPickObject::PM_ISSOLID, "ソリッド判定", RF_MULTILINE, parent)
{
    resize(480, 200);
}

void CDialogIsSolid::OnOK()
{
    CRenderingObjectModel* model = PickedModel();
    if (!model) {
        ShowMessage(QStringLiteral("モデルをピックしてください。"), this);
        return;
    }
    CurrentPickManager().ResetPick();
    CWaitCursorScope wait;
    const CQvModel& data = *model->GetModel();
    // Millions of open edges make a long report and as many overlays: too
    // little memory for them is a failed test, not the end of the program.
    try {
        std::vector<OpenEdge> edges;
        if (ListOpenEdges(model->GetModel(), edges)) {
            SetResultText(QStringLiteral("ソリッド（隙間なし）"));
        } else if (edges.empty()) {
            // No triangles, or no edge pairing: nothing to list.
            SetResultText(QStringLiteral("ソリッドでない"));
        } else {
            DrawOpenEdges(data, edges);
            SetResultText(OpenEdgeReport(data, edges));
        }
    } catch (const std::bad_alloc&) {
        CManagerTemporaryObject::GetInstance()->GetList().RemoveAll();
        return Fail(wait);
    }
    CMainFrame::InvalidateActiveView();
}

void CDialogIsSolid::DrawOpenEdges(const CQvModel& model, const std::vector<OpenEdge>& edges)
{
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    overlays.RemoveAll();
    for (const OpenEdge& edge : edges)
        overlays.Append(std::make_unique<CDisplayObject>(
            std::vector<TQvVector3f>{model.Vertices[static_cast<std::size_t>(edge.from)],
                                     model.Vertices[static_cast<std::size_t>(edge.to)]}));
}
