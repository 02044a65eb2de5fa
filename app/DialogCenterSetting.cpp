/*
 * Sets a centre from a picked point, the checked objects or typed coordinates. The checked radio
 * button is the only record of the mode: OnRadioMode enables the edits and picking to match it,
 * OnActivate puts the pick mode back, and OnOK branches on it. Subclasses decide which centre is
 * meant through SetCenter and SetCenterToObjects. OnOK redraws the view only when its branch has
 * run to the end.
 */
#include "DialogCenterSetting.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "UserMessage.h"
#include "Vesk3DView.h"
#include "scene/ManagerPickObject.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char* const kModeTexts[] = {"ピック点", "存在中心", "座標指定"};
const char* const kAxisLabels[] = {"X :", "Y :", "Z :"};
constexpr int kFirstEdit = 1007;

}  // namespace

CDialogCenterSetting::CDialogCenterSetting(CVesk3DView& view, const char* caption, int pickMode,
                                           const char* pickMessage, QWidget* parent)
    : CQvDialogModeless(parent),
      m_view(view),
      m_pickMode(pickMode),
      m_pickMessage(pickMessage),
      m_modes(new QButtonGroup(this))
{
    setWindowTitle(QString::fromUtf8(caption));
    auto* grid = new QGridLayout(this);
    for (int k = 0; k < 3; ++k) {
        auto* radio = new QRadioButton(QString::fromUtf8(kModeTexts[k]), this);
        // Button ids are the Mode values themselves, so checkedId() compares with them directly: k
        // = 2 gives 1206, MODE_COORDINATES.
        radio->setObjectName(QStringLiteral("c%1").arg(MODE_PICK + k));
        m_modes->addButton(radio, MODE_PICK + k);
        grid->addWidget(radio, k, 0, 1, 2);
    }
    for (int k = 0; k < 3; ++k) {
        m_edits[k] = new QLineEdit(this);
        m_edits[k]->setObjectName(QStringLiteral("c%1").arg(kFirstEdit + k));
        m_edits[k]->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(QString::fromUtf8(kAxisLabels[k]), this), 3 + k, 0);
        grid->addWidget(m_edits[k], 3 + k, 1);
    }
    const auto [apply, close] = MakeApplyCloseButtons(this);
    grid->addWidget(apply, 0, 2);
    grid->addWidget(close, 1, 2);
    connect(m_modes, &QButtonGroup::idClicked, this, &CDialogCenterSetting::OnRadioMode);
    UpdateData(false);
    // setChecked does not emit idClicked, so OnRadioMode is called by hand to bring the edits and
    // the pick mode into line with the button.
    m_modes->button(MODE_PICK)->setChecked(true);
    OnRadioMode(MODE_PICK);
}

bool CDialogCenterSetting::UpdateData(bool saveAndValidate)
{
    float* const members[] = {&m_point.x, &m_point.y, &m_point.z};
    if (!saveAndValidate) {
        for (int k = 0; k < 3; ++k)
            DDX_Text(m_edits[k], *members[k], false);
        return true;
    }
    // Reads into a copy: when x and y are numbers but z is not, m_point keeps all three old values
    // instead of a mixture.
    TQvVector3f read = m_point;
    float* const values[] = {&read.x, &read.y, &read.z};
    for (int k = 0; k < 3; ++k)
        if (!DDX_Text(m_edits[k], *values[k], true))
            return false;
    m_point = read;
    return true;
}

void CDialogCenterSetting::OnRadioMode(int mode)
{
    for (QLineEdit* edit : m_edits)
        edit->setEnabled(mode == MODE_COORDINATES);
    SetPickModeAndInvalidate(mode == MODE_PICK ? m_pickMode : 0);
}

void CDialogCenterSetting::OnActivate()
{
    // The pick mode may have been changed while another window was active, so it is set again from
    // the checked button.
    SetPickModeAndInvalidate(m_modes->checkedId() == MODE_PICK ? m_pickMode : 0);
}

void CDialogCenterSetting::OnDestroy() { SetPickModeAndInvalidate(0); }

void CDialogCenterSetting::OnOK()
{
    switch (m_modes->checkedId()) {
    case MODE_PICK: {
        TQvVector3f point;
        if (!GetPickedPoint(point))
            return;
        SetCenter(point);
        break;
    }
    case MODE_OBJECTS:
        if (!SetCenterToObjects()) {
            ShowMessage(QStringLiteral("オブジェクトが存在しません。"), this);
            return;
        }
        break;
    case MODE_COORDINATES:
        // The edits are read only here, so text that is not a number does not hinder the other two
        // modes.
        if (!UpdateData(true))
            return;
        SetCenter(m_point);
        break;
    // checkedId() is -1 when no button is checked.
    default:
        return;
    }
    m_view.update();
}

bool CDialogCenterSetting::GetPickedPoint(TQvVector3f& point)
{
    const CPickObjectPtrArray& picks = CManagerPickObject::GetInstance()->GetPicks();
    if (picks.GetSize() != 1) {
        ShowMessage(QString::fromUtf8(m_pickMessage), this);
        return false;
    }
    // A pick whose exact point is not a point, or whose object gives no
    // point, is passed over without a word.
    return picks[0].GetPoint(point);
}
