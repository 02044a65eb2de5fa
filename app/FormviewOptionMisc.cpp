/*
 * Gathers settings of three owners on one page: the view, the pick manager and the
 * temporary-object manager. Numbers and check boxes pass through members by way of UpdateData,
 * while the colours are held only by the swatches, which the constructor fills and ApplySettings
 * reads. Nothing is written to an owner until every number has passed its checks, and the model
 * view is reloaded last.
 */
#include "FormviewOptionMisc.h"

#include "ColorSwatch.h"
#include "DataExchange.h"
#include "OptionPageControls.h"
#include "Vesk3DView.h"
#include "scene/ManagerPickObject.h"
#include "scene/ManagerTemporaryObject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// The colour goes through one byte per channel, so a float background colour can come back
// slightly different when the page is applied, even if nobody touched the swatch.
ColorValue ClearColorValue(const float* rgb)
{
    return MakeColorValue(ChannelToByte(rgb[0]), ChannelToByte(rgb[1]), ChannelToByte(rgb[2]));
}

}  // namespace

CFormviewOptionMisc::CFormviewOptionMisc(CVesk3DView* view, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_view(view),
      m_equalDepth(view->GetDepthFunc() == GL_LEQUAL ? 1 : 0),
      m_zoomMax(view->GetRenderingRateMax()),
      m_zoomMin(view->GetRenderingRateMin()),
      m_pickRegion(view->GetPickRegionSize()),
      m_antialias(view->GetAntialias() ? 1 : 0),
      m_equalDepthBox(MakeCheckBox(1136, "描画深さが等しいものは後に描画したものが残る", this)),
      m_zoomMaxEdit(MakeNumberEdit(1183, this)),
      m_zoomMinEdit(MakeNumberEdit(1184, this)),
      m_pickRegionEdit(MakeNumberEdit(1189, this)),
      m_antialiasBox(MakeCheckBox(1133, "アンチエイリアス", this)),
      m_background(MakeChoosingSwatch(1253, this)),
      m_selection(MakeChoosingSwatch(1259, this)),
      m_candidate(MakeChoosingSwatch(1256, this)),
      m_temporary(MakeChoosingSwatch(1255, this))
{
    auto* grid = new QGridLayout(this);
    const std::pair<const char*, QWidget*> rows[] = {
        {"背景色：", m_background},         {"選択色：", m_selection},
        {"選択候補色：", m_candidate},      {"一時オブジェクト色：", m_temporary},
        {"最大拡大率：", m_zoomMaxEdit},    {"最小拡大率：", m_zoomMinEdit},
        {"ピック領域の大きさ：", m_pickRegionEdit},
    };
    int row = 0;
    // The label and its control share a row because only the second call advances the counter. The
    // seven pairs fill rows 0 to 6, the check boxes follow in 7 and 8, and the empty row 9 takes
    // the spare height.
    for (const auto& [label, control] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(control, row++, 1, Qt::AlignLeft);
    }
    grid->addWidget(m_equalDepthBox, row++, 0, 1, 3);
    grid->addWidget(m_antialiasBox, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);

    m_background->SetColor(ClearColorValue(view->GetClearColor()));
    m_selection->SetColor(ColorValueOf(CManagerPickObject::GetInstance()->SelectedColor));
    m_candidate->SetColor(ColorValueOf(CManagerPickObject::GetInstance()->HighlightedColor));
    m_temporary->SetColor(ColorValueOf(CManagerTemporaryObject::GetInstance()->DisplayObjectColor));
    UpdateData(false);
}

bool CFormviewOptionMisc::UpdateData(bool saveAndValidate)
{
    // The boxes are read before the numbers are checked, so after a refused number these two
    // members may already hold the new states; the view does not, since ApplySettings stops.
    DDX_Check(m_equalDepthBox, m_equalDepth, saveAndValidate);
    DDX_Check(m_antialiasBox, m_antialias, saveAndValidate);
    if (!saveAndValidate) {
        DDX_Text(m_zoomMaxEdit, m_zoomMax, false);
        DDX_Text(m_zoomMinEdit, m_zoomMin, false);
        DDX_Text(m_pickRegionEdit, m_pickRegion, false);
        return true;
    }
    // The numbers go into locals and reach the members together, only after all three have passed.
    // The maximum has to be read first because it is the upper bound for the minimum: with a
    // maximum of 10, a minimum of 20 is refused. The maximum itself only has to be above 0, as
    // HUGE_VAL sets no practical limit.
    float zoomMax = m_zoomMax;
    float zoomMin = m_zoomMin;
    double pickRegion = m_pickRegion;
    // The view's own bounds on these: a value outside them would not come back from the settings.
    if (!DDX_Text(m_zoomMaxEdit, zoomMax, true) || !DDV_Above(m_zoomMaxEdit, zoomMax, 0.0, HUGE_VAL)
        || !DDX_Text(m_zoomMinEdit, zoomMin, true) || !DDV_Above(m_zoomMinEdit, zoomMin, 0.0, zoomMax)
        || !DDX_Text(m_pickRegionEdit, pickRegion, true)
        || !DDV_Above(m_pickRegionEdit, pickRegion, 0.0, CVesk3DView::kMaxPickRegionSize))
        return false;
    m_zoomMax = zoomMax;
    m_zoomMin = zoomMin;
    m_pickRegion = pickRegion;
    return true;
}

void CFormviewOptionMisc::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    std::uint8_t background[3];
    // The view takes its background as float channels, hence the detour through bytes; the other
    // three colours are split straight into the managers' own arrays.
    SplitColorValue(m_background->GetColor(), background);
    m_view->SetClearColor(ByteToChannel(background[0]), ByteToChannel(background[1]), ByteToChannel(background[2]));
    SplitColorValue(m_selection->GetColor(), CManagerPickObject::GetInstance()->SelectedColor);
    SplitColorValue(m_candidate->GetColor(), CManagerPickObject::GetInstance()->HighlightedColor);
    SplitColorValue(m_temporary->GetColor(), CManagerTemporaryObject::GetInstance()->DisplayObjectColor);
    m_view->SetPickRegionSize(m_pickRegion);
    // The current zoom rate stays as it is, even outside the new limits.
    m_view->SetRenderingRateLimits(m_zoomMin, m_zoomMax);
    // The box knows just two depth functions: if the view used one other than GL_LEQUAL, the box
    // starts unchecked and applying the page sets GL_LESS.
    m_view->SetDepthFunc(m_equalDepth ? GL_LEQUAL : GL_LESS);
    m_view->SetAntialias(m_antialias != 0);
    // The smoothing and blending switches are set with the model view.
    m_view->ReloadModelView();
}
