/*
 * Shows the volume of the picked model. A false return from CalcVolume is reported as a result of
 * its own, the text for "not a solid", and does not go through Fail.
 */
#include "DialogCalcVolume.h"

#include "MainFrame.h"
#include "PickedObjects.h"
#include "UserMessage.h"
#include "WaitCursorScope.h"
#include "scene/PrintfText.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

CDialogCalcVolume::CDialogCalcVolume(QWidget* parent)
    : CDialogCalcResult(CVesk3DManagerPickObject::PM_VOLUME, "体積", RF_LINE, parent)
{
}

void CDialogCalcVolume::OnOK()
{
    CRenderingObjectModel* model = PickedModel();
    if (!model) {
        ShowMessage(QStringLiteral("モデルをピックしてください。"), this);
        return;
    }
    CWaitCursorScope wait;
    // `model` was fetched first because the reset clears the pick it came from.
    CurrentPickManager().ResetPick();
    float volume = 0.0f;
    SetResultText(model->CalcVolume(&volume) ? PrintfText("%9.4lf", double(volume))
                                             : QStringLiteral("ソリッドでない"));
    CMainFrame::InvalidateActiveView();
}
