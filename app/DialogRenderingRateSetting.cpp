/*
 * Changes the view's rendering rate, either by fitting it to the objects or by taking a typed
 * number. OnOK picks the way from the checked radio button and runs it inside
 * ChangeRateKeepingRotationCenter, which projects the rotation centre before and after the change
 * and shifts the rendering centre by the difference. The view is then redrawn.
 */
#include "DialogRenderingRateSetting.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "UserMessage.h"
#include "Vesk3DView.h"
#include "scene/WindowProjection.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CDialogRenderingRateSetting::CDialogRenderingRateSetting(CVesk3DView& view, QWidget* parent)
    : CQvDialogModeless(parent), m_view(view), m_modes(new QButtonGroup(this)), m_rateEdit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("描画倍率"));
    auto* grid = new QGridLayout(this);
    const char* const texts[] = {"全体描画", "数値指定"};
    for (int k = 0; k < 2; ++k) {
        auto* radio = new QRadioButton(QString::fromUtf8(texts[k]), this);
        radio->setObjectName(QStringLiteral("c%1").arg(MODE_FIT + k));
        // The group ids are the Mode values themselves (1204 + 0 and 1204 + 1), so OnRadioMode and
        // OnOK can compare an id directly with the enum.
        m_modes->addButton(radio, MODE_FIT + k);
        grid->addWidget(radio, k, 0);
    }
    m_rateEdit->setObjectName(QStringLiteral("c1195"));
    m_rateEdit->setAlignment(Qt::AlignRight);
    grid->addWidget(m_rateEdit, 2, 0);
    const auto [apply, close] = MakeApplyCloseButtons(this);
    grid->addWidget(apply, 0, 1);
    grid->addWidget(close, 1, 1);
    connect(m_modes, &QButtonGroup::idClicked, this, &CDialogRenderingRateSetting::OnRadioMode);
    UpdateData(false);
    m_modes->button(MODE_FIT)->setChecked(true);
    // setChecked doesn't emit idClicked, so the handler is called by hand to disable the edit at
    // the start.
    OnRadioMode(MODE_FIT);
}

bool CDialogRenderingRateSetting::UpdateData(bool saveAndValidate)
{
    return DDX_Text(m_rateEdit, m_rate, saveAndValidate);
}

void CDialogRenderingRateSetting::OnRadioMode(int mode) { m_rateEdit->setEnabled(mode == MODE_VALUE); }

void CDialogRenderingRateSetting::OnOK()
{
    if (m_modes->checkedId() == MODE_FIT) {
        if (!ChangeRateKeepingRotationCenter([this] { return m_view.FitRenderingRate(); })) {
            ShowMessage(QStringLiteral("オブジェクトが存在しません。"), this);
            return;
        }
    } else {
        if (!UpdateData(true))
            return;
        ChangeRateKeepingRotationCenter([this] {
            m_view.SetRenderingRate(m_rate);
            return true;
        });
    }
    m_view.update();
    // m_rate is the last number read from the edit, so after a fit the edit shows that number and
    // not the fitted rate.
    UpdateData(false);
}

bool CDialogRenderingRateSetting::ChangeRateKeepingRotationCenter(const std::function<bool()>& changeRate)
{
    // The window positions come from the view's own matrices, so its
    // context is made current before each projection.
    const TQvVector3f& rotationCenter = m_view.GetRotationCenter();
    // The context is made current only when the centre has to be kept; if that fails, the rate
    // still changes, without the shift.
    const bool keep = m_view.GetZoomCenterMode() == COpenGLTrackView::ZC_ROTATIONCENTER &&
                      m_view.MakeContextCurrent();
    float before[2] = {0.0f, 0.0f};
    if (keep)
        ProjectToWindow(before, rotationCenter);
    if (!changeRate())
        return false;
    if (keep && m_view.MakeContextCurrent()) {
        float after[2];
        ProjectToWindow(after, rotationCenter);
        // The rate is read after the change because the shift has to be in the new scale. If the
        // centre went from x = 100 to x = 120 and the rate is now 2, the rendering centre moves by
        // 20 / 2 = 10.
        const float rate = m_view.GetRenderingRate();
        TQvVector3f center = m_view.GetRenderingCenter();
        center.x += (after[0] - before[0]) / rate;
        center.y += (after[1] - before[1]) / rate;
        m_view.SetRenderingCenter(center);
    }
    return true;
}
