/*
 * Edits the position stored in a model, using the base's three-number form. The constructor shows
 * the stored position, and ApplyNumbers may stop to ask about the manager's shared
 * MovementRendering setting before it writes. Returning false makes the base leave the view alone.
 */
#include "DialogRenderingObjectModelPosition.h"

#include "UserMessage.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectModel.h"

#include <QPointer>

namespace {

const CDialogRenderingObjectNumbers::Form kForm = {
    "モデル位置", nullptr, {{1007, "X :"}, {1008, "Y :"}, {1009, "Z :"}}};

}  // namespace

CDialogRenderingObjectModelPosition::CDialogRenderingObjectModelPosition(CRenderingObject* object)
    : CDialogRenderingObjectNumbers(IDD, object, kForm),
      m_model(dynamic_cast<CRenderingObjectModel*>(object))
{
    if (!m_model || !m_model->GetModel())
        return;
    const TQvVector3f& position = m_model->GetModel()->ModelPosition;
    SetNumbers({position.x, position.y, position.z});
}

bool CDialogRenderingObjectModelPosition::ApplyNumbers(const std::vector<float>& numbers)
{
    if (!m_model || !m_model->GetModel())
        return false;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (!manager->MovementRendering) {
        // The question runs its own event loop, so the dialog may be gone after
        // it; made without a parent, the box never goes with the dialog.
        const QPointer<CDialogRenderingObjectModelPosition> alive(this);
        const QMessageBox::StandardButton answer = AskYesNoCancel(
            QStringLiteral("移動描画が無効になっています。\n移動描画を有効に変更しますか？"));
        // The order of the tests matters: m_model is a member, so it can be read only once alive
        // shows that the dialog still exists. It is tested again because OnDestroy may have
        // cleared it while the question was open.
        if (!alive || !m_model || answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes)
            manager->MovementRendering = 1;
    }
    m_model->GetModel()->ModelPosition = TQvVector3f(numbers[0], numbers[1], numbers[2]);
    return true;
}

void CDialogRenderingObjectModelPosition::OnDestroy()
{
    m_model = nullptr;
}
