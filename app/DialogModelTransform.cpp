/*
 * Gives the model dialogs their two common steps: TakePickedModel hands out the model and clears
 * the picks, then RunChange performs the change and reports its result.
 */
#include "DialogModelTransform.h"

#include "MainFrame.h"
#include "PickedObjects.h"
#include "UserMessage.h"
#include "WaitCursorScope.h"
#include "scene/ManagerPickObject.h"

CDialogModelTransform::CDialogModelTransform(int pickMode, const char* caption, QWidget* parent)
    : CDialogPickTool(pickMode, caption, parent)
{
}

void CDialogModelTransform::Message(const char* text) { ShowMessage(QString::fromUtf8(text), this); }

CRenderingObjectModel* CDialogModelTransform::TakePickedModel()
{
    CRenderingObjectModel* model = PickedModel();
    if (!model) {
        Message("モデルをピックしてください。");
        return nullptr;
    }
    CurrentPickManager().ResetPick();
    CMainFrame::InvalidateActiveView();
    return model;
}

void CDialogModelTransform::RunChange(const std::function<bool()>& change)
{
    CWaitCursorScope wait;
    if (change()) {
        CMainFrame::InvalidateActiveView();
        return;
    }
    // Put back before the message; otherwise the wait cursor would last until `wait` leaves scope,
    // after the box.
    wait.Restore();
    Message("失敗");
}
