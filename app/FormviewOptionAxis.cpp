/*
 * Edits the point size, line width and length of two axis objects, reached through the
 * rendering-object manager, and the corner setting, which lives in the view. The constructor
 * builds the controls, copies the current settings into the members and shows them; ApplySettings
 * reads the controls back and writes to the same places.
 */
#include "FormviewOptionAxis.h"

#include "OptionPageControls.h"
#include "Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObjectAxis.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// Main axis first, in the order of m_values: entry 3 * axis + k is value k of that axis, so index
// 4 is the line width of the corner axis.
constexpr int kEditIds[6] = {1190, 1179, 1177, 1191, 1180, 1178};
constexpr const char* kEditLabels[3] = {"点の大きさ：", "線の太さ：", "長さ："};
constexpr const char* kCornerTexts[5] = {"なし", "左上", "左下", "右上", "右下"};

// The manager is asked at each use, so the page keeps no axis pointer of its own.
CRenderingObjectAxis* Axis(int which)
{
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    return which == 0 ? manager->GetMainAxis() : manager->GetSubAxis();
}

}  // namespace

CFormviewOptionAxis::CFormviewOptionAxis(CVesk3DView* view, QWidget* parent)
    : CSettingsPage(IDD, parent), m_view(view), m_corners(new QButtonGroup(this))
{
    QGroupBox* groups[2] = {MakeGroupBox("メイン軸", this), MakeGroupBox("サブ軸", this)};
    QGridLayout* grids[2] = {new QGridLayout(groups[0]), new QGridLayout(groups[1])};
    auto* cornerRow = new QHBoxLayout;
    for (int i = 0; i < 5; ++i)
        cornerRow->addWidget(MakeRadioButton(1204 + i, kCornerTexts[i], m_corners, i, groups[1]));
    grids[1]->addLayout(cornerRow, 0, 0, 1, 2);
    for (int i = 0; i < 6; ++i) {
        const int axis = i / 3;
        m_edits[i] = MakeNumberEdit(kEditIds[i], groups[axis]);
        // The corner buttons take row 0 of the second box, so its edits start one row lower: i = 1
        // gives axis 0, row 1, while i = 4 gives axis 1, row 4 % 3 + 1 = 2.
        const int row = i % 3 + axis;
        grids[axis]->addWidget(new QLabel(QString::fromUtf8(kEditLabels[i % 3]), groups[axis]), row, 0);
        grids[axis]->addWidget(m_edits[i], row, 1);
    }
    for (QGridLayout* grid : grids)
        grid->setColumnStretch(2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groups[0]);
    layout->addWidget(groups[1]);
    layout->addStretch(1);

    for (int axis = 0; axis < 2; ++axis) {
        m_values[3 * axis] = Axis(axis)->GetPointSize();
        m_values[3 * axis + 1] = Axis(axis)->GetLineWidth();
        m_values[3 * axis + 2] = Axis(axis)->GetLength();
    }
    m_subAxisPos = view->SubAxisPos;
    UpdateData(false);
}

bool CFormviewOptionAxis::UpdateData(bool saveAndValidate)
{
    if (!DDX_Reals(m_edits, m_values, saveAndValidate))
        return false;
    DDX_Radio(m_corners, m_subAxisPos, saveAndValidate);
    return true;
}

void CFormviewOptionAxis::ApplySettings(bool ok)
{
    // A number that cannot be read stops here, before either axis or the view has been touched.
    if (!ok || !UpdateData(true))
        return;
    for (int axis = 0; axis < 2; ++axis) {
        ApplyPointSize(*Axis(axis), m_values[3 * axis]);
        ApplyLineWidth(*Axis(axis), m_values[3 * axis + 1]);
        Axis(axis)->SetLength(m_values[3 * axis + 2]);
    }
    if (m_subAxisPos >= 0)
        m_view->SubAxisPos = m_subAxisPos;
}
