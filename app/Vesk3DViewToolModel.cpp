// The main view's tool-model command.
#include "DialogToolLibrary.h"
#include "DialogToolModel.h"
#include "Vesk3DView.h"

#include "scene/ManagerRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

void CVesk3DView::OnToolModel()
{
    QDialog*& slot = ToolDialogSlot(TD_TOOLMODEL);
    if (slot) {
        static_cast<CQvDialogModeless*>(slot)->SetForegroundWindow();
        return;
    }
    CDialogToolLibrary library(CManagerRenderingObject::GetInstance()->GetToolModel().GetName(),
                               m_plugins.Loaders(), window());
    if (library.exec() != QDialog::Accepted)
        return;
    OpenModelessDialog<CDialogToolModel>(slot, this, m_plugins.Loaders());
    // Without a window manager the dialog may never be activated: its pick
    // mode is asked for once here too.
    CVesk3DManagerPickObject::GetInstance()->SetPickMode(CVesk3DManagerPickObject::PM_TOOLMODEL);
    update();
}
