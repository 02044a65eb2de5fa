/*
 * Shows five on/off switches as check boxes: four are kept by the rendering-object manager and
 * one, the two-sided light, by the view. The constructor copies them into m_switches and
 * ApplySettings writes them back to the same owners.
 */
#include "FormviewOptionGeometricModel.h"

#include "OptionPageControls.h"
#include "Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObject.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

struct SwitchControl {
    int id;
    const char* text;
};
// The order is shared with m_boxes and m_switches, and the constructor and ApplySettings pick
// values by fixed index, so a reordering has to be made in all of them.
constexpr SwitchControl kSwitches[5] = {
    {1138, "裏を向いている面も描画する"},
    {1151, "点の描画にディスプレイリストを使用する"},
    {1150, "線の描画にディスプレイリストを使用する"},
    {1149, "面の描画にディスプレイリストを使用する"},
    {1137, "裏を向いている面にも光があたる"},
};

}  // namespace

CFormviewOptionGeometricModel::CFormviewOptionGeometricModel(CVesk3DView* view, QWidget* parent)
    : CSettingsPage(IDD, parent), m_view(view)
{
    auto* layout = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        m_boxes[i] = MakeCheckBox(kSwitches[i].id, kSwitches[i].text, this);
        layout->addWidget(m_boxes[i]);
    }
    layout->addStretch(1);

    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    m_switches[0] = manager->GeometricModelRenderBackFace;
    m_switches[1] = manager->GeometricModelUseDisplayListPoint;
    m_switches[2] = manager->GeometricModelUseDisplayListLine;
    m_switches[3] = manager->GeometricModelUseDisplayListFace;
    m_switches[4] = view->GetLightModelTwoSide();
    UpdateData(false);
}

bool CFormviewOptionGeometricModel::UpdateData(bool saveAndValidate)
{
    // A check box has no invalid state, so unlike the pages with edits this one has nothing to
    // refuse.
    for (int i = 0; i < 5; ++i)
        DDX_Check(m_boxes[i], m_switches[i], saveAndValidate);
    return true;
}

void CFormviewOptionGeometricModel::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    // These three flags are stored without a comparison, and no list is dropped on their account.
    manager->GeometricModelUseDisplayListPoint = static_cast<std::uint8_t>(m_switches[1]);
    manager->GeometricModelUseDisplayListLine = static_cast<std::uint8_t>(m_switches[2]);
    manager->GeometricModelUseDisplayListFace = static_cast<std::uint8_t>(m_switches[3]);
    // Only a change of the back-face switch drops the faces lists, rebuilt at the next paint.
    if ((manager->GeometricModelRenderBackFace != 0) != (m_switches[0] != 0)) {
        // The new value is stored before the lists are dropped, so that whatever rebuilds them
        // finds it in place.
        manager->GeometricModelRenderBackFace = static_cast<std::uint8_t>(m_switches[0]);
        manager->UpdateRenderingObjects(DL_FACES);
    }
    m_view->SetLightModelTwoSide(m_switches[4] != 0);
}
