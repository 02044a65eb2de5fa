/*
 * Adds rulers, corner text fields and antialiasing to the pick view, and stores their settings.
 * RenderScale draws the rulers over the scene in window pixels, with RulerLayout::Compute choosing
 * a round length that fits. PreRender and PostRender bracket a frame: the first starts the timer,
 * the second puts the timing report into the lower left field and draws the fields that are
 * switched on. Each field has an automatic and a user text, and a flag decides which one
 * ShowFieldText puts into it.
 */
#include "scene/OpenGLUtilView.h"

#include "PrintfText.h"
#include "scene/ColorValue.h"
#include "scene/SettingsProfile.h"

#include <cmath>

namespace {

constexpr float kScaleFontSize = 9.0f;
// Rulers keep this many pixels free along their edge, and sit this far from it.
constexpr int kRulerMargin = 200;
constexpr float kRulerOffset = 30.0f;
constexpr float kTickLength = 10.0f;

// Indexed by corner number and built into the settings names, so a changed spelling would lose the
// values already stored. The colours and user texts use the short keys below instead.
const char* const kCornerKeys[] = {"COGLJTextField::TFP_LEFTTOP", "COGLJTextField::TFP_RIGHTTOP",
                                   "COGLJTextField::TFP_LEFTBOTTOM", "COGLJTextField::TFP_RIGHTBOTTOM"};
const char* const kCornerShortKeys[] = {"LEFTTOP", "RIGHTTOP", "LEFTBOTTOM", "RIGHTBOTTOM"};
const char* const kScaleKeys[] = {"SP_TOP", "SP_BOTTOM", "SP_LEFT", "SP_RIGHT"};

// One ruler: a line from `start` along the axis with count + 1 ticks towards
// `tickEnd` across it, a label at each end.
void DrawRuler(bool horizontal, float across, float tickEnd, const RulerLayout& ruler, COGLJText& startLabel,
               COGLJText& endLabel)
{
    // Taken from the same formula as the last tick, so line end, tick and label meet exactly.
    const float end = ruler.start + static_cast<float>(ruler.count) * ruler.step;
    auto vertex = [horizontal](float along, float at) {
        if (horizontal)
            glVertex2f(along, at);
        else
            glVertex2f(at, along);
    };
    glBegin(GL_LINES);
    vertex(ruler.start, across);
    vertex(end, across);
    for (int i = 0; i <= ruler.count; ++i) {
        const float along = ruler.start + static_cast<float>(i) * ruler.step;
        vertex(along, across);
        vertex(along, tickEnd);
    }
    glEnd();
    // glRasterPos is not allowed between glBegin and glEnd, so the labels come after the lines.
    auto rasterAt = [horizontal](float along, float at) {
        if (horizontal)
            glRasterPos2f(along, at);
        else
            glRasterPos2f(at, along);
    };
    rasterAt(ruler.start, across);
    startLabel.Draw();
    rasterAt(end, across);
    endLabel.Draw();
}

}  // namespace

RulerLayout RulerLayout::Compute(int length, float rate)
{
    RulerLayout ruler;
    // World units that fit once the margin is taken off: 1000 pixels at rate 1 leave 800, which
    // gives unit 100, count 8, label "800" and a ruler from 100 to 900.
    const float usable = static_cast<float>(length - kRulerMargin) / rate;
    // Catches windows of 200 pixels or less, and NaN too, which a plain `usable <= 0` would let
    // through. The layout goes back without `visible` being set, which the callers test.
    if (!(usable > 0.0f))
        return ruler;
    int exponent = static_cast<int>(std::log10(usable));
    // The cast rounds towards zero, one power too high below 1: 0.25 has a log10 of about -0.6,
    // becomes 0 and needs -1 for a unit of 0.1. The label then has one decimal, "0.2".
    if (usable < 1.0f)
        exponent -= 1;
    ruler.unit = static_cast<float>(std::pow(10.0, exponent));
    ruler.count = static_cast<int>(usable / ruler.unit);
    ruler.step = rate * ruler.unit;
    const double shown = static_cast<double>(ruler.count) * ruler.unit;
    ruler.label = usable >= 1.0f ? PrintfText("%0.0f", shown)
                                 : PrintfText("%0.*f", -exponent, shown);
    // The label is made before this and keeps its value. For 350 pixels at rate 1, 150 units fit:
    // label "100", ten steps of 10 pixels, from 125 to 225.
    if (ruler.count == 1) {  // one unit shows as ten tenths
        ruler.count = 10;
        ruler.step = ruler.unit * 0.1f * rate;
    }
    ruler.start = static_cast<float>(length) / 2.0f - static_cast<float>(ruler.count) * ruler.step / 2.0f;
    ruler.visible = true;
    return ruler;
}

COpenGLUtilView::COpenGLUtilView(QWidget* parent) : COpenGLPickView(parent)
{
    static const int kAlignments[8] = {2, 0, 0, 0, 2, 0, 2, 2};
    for (int i = 0; i < 8; ++i) {
        // Label i is the zero end of ruler i, and label 4 + i its length end, whose text is set
        // anew when the rulers are drawn; the zero texts are set here once.
        m_scaleLabels[i] = std::make_unique<COGLJText>(COGLJText::DefaultFaceName(), kScaleFontSize, kAlignments[i]);
        if (i < 4)
            m_scaleLabels[i]->SetText(QStringLiteral("0"));
    }
    for (int corner = 0; corner < kCornerCount; ++corner)
        m_textFields[corner] = std::make_unique<COGLJTextField>(corner);
    m_pickRegionSize = 10.0;
}

COpenGLUtilView::~COpenGLUtilView() = default;

void COpenGLUtilView::SetupModelView()
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetupViewpoint();
    // The lights come between viewpoint and object matrix: OpenGL transforms a light position by
    // the modelview matrix in force at that moment, so the object's rotation does not carry the
    // lights along.
    SetupLights();
    glMultMatrixf(m_camera.objectMatrix);
    // Smoothing works through alpha, which shows only with blending, so the three are switched
    // together. The off branch is needed because OpenGL state outlasts the frame.
    for (GLenum capability : {GL_POINT_SMOOTH, GL_LINE_SMOOTH, GL_BLEND}) {
        if (m_antialias)
            glEnable(capability);
        else
            glDisable(capability);
    }
}

void COpenGLUtilView::RenderScene()
{
    COpenGLPickView::RenderScene();
    RenderScale();
}

void COpenGLUtilView::RenderScale()
{
    const int w = m_clientWidth;
    const int h = m_clientHeight;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, w, h, 0.0, -1.0, 1.0);  // one unit a pixel, y down
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Saves the enable flags only: the depth test comes back at the end, while line width and
    // colour stay as set here.
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glLineWidth(1.0f);
    glColor3ubv(m_scaleColor);
    const float rate = m_camera.renderingRate;
    if (m_renderScale[SP_TOP] || m_renderScale[SP_BOTTOM])
        DrawHorizontalRulers(w, h, rate);
    if (m_renderScale[SP_LEFT] || m_renderScale[SP_RIGHT])
        DrawVerticalRulers(w, h, rate);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void COpenGLUtilView::DrawHorizontalRulers(int w, int h, float rate)
{
    const RulerLayout ruler = RulerLayout::Compute(w, rate);
    if (!ruler.visible)
        return;
    m_scaleLabels[4 + SP_TOP]->SetText(ruler.label);
    m_scaleLabels[4 + SP_BOTTOM]->SetText(ruler.label);
    if (m_renderScale[SP_TOP])
        DrawRuler(true, kRulerOffset, kRulerOffset + kTickLength, ruler, *m_scaleLabels[SP_TOP],
                  *m_scaleLabels[4 + SP_TOP]);
    // The ticks point into the window: at h = 600 the line lies at y = 570 and its ticks end at
    // 560.
    const float bottom = static_cast<float>(h) - kRulerOffset;
    if (m_renderScale[SP_BOTTOM])
        DrawRuler(true, bottom, bottom - kTickLength, ruler, *m_scaleLabels[SP_BOTTOM],
                  *m_scaleLabels[4 + SP_BOTTOM]);
}

void COpenGLUtilView::DrawVerticalRulers(int w, int h, float rate)
{
    const RulerLayout ruler = RulerLayout::Compute(h, rate);
    if (!ruler.visible)
        return;
    m_scaleLabels[4 + SP_LEFT]->SetText(ruler.label);
    m_scaleLabels[4 + SP_RIGHT]->SetText(ruler.label);
    // The length label sits at the top end, the zero label at the bottom end.
    if (m_renderScale[SP_LEFT])
        DrawRuler(false, kRulerOffset, kRulerOffset + kTickLength, ruler, *m_scaleLabels[4 + SP_LEFT],
                  *m_scaleLabels[SP_LEFT]);
    const float right = static_cast<float>(w) - kRulerOffset;
    if (m_renderScale[SP_RIGHT])
        DrawRuler(false, right, right - kTickLength, ruler, *m_scaleLabels[4 + SP_RIGHT],
                  *m_scaleLabels[SP_RIGHT]);
}

void COpenGLUtilView::PreRender()
{
    if (m_renderTextField[COGLJTextField::TFP_LEFTBOTTOM])
        m_frameTimer.start();
}

QString COpenGLUtilView::FrameReport(qint64 elapsedMs) const
{
    // A frame below one millisecond counts as 1, which avoids dividing by zero and caps the
    // display at 1000 fps. 16 ms give 62.5 + 0.5, shown as 63 fps and 0.0160 spf.
    const qint64 elapsed = elapsedMs == 0 ? 1 : elapsedMs;
    const int w = m_clientWidth;
    const int h = m_clientHeight;
    return PrintfText("描画倍率：%9.4lf[倍]\n描画所要時間：%5d[fps] ( %9.4lf[spf] )\n"
                             "画面サイズ　： %4d x %4d = %7d [dot]\n",
                             static_cast<double>(m_camera.renderingRate),
                             static_cast<int>(1000.0 / static_cast<double>(elapsed) + 0.5),
                             static_cast<double>(elapsed) / 1000.0, w, h, w * h);
}

void COpenGLUtilView::PostRender()
{
    for (int corner = 0; corner < kCornerCount; ++corner) {
        if (!m_renderTextField[corner])
            continue;
        // The report replaces the field's text at each frame drawn, so an automatic text set for
        // this corner lasts only until then. A timer that was never started counts as 0 ms.
        if (corner == COGLJTextField::TFP_LEFTBOTTOM && !m_userDefinedTextField[corner])
            m_textFields[corner]->SetText(FrameReport(m_frameTimer.isValid() ? m_frameTimer.elapsed() : 0));
        glColor3ubv(m_textFieldColor[corner]);
        m_textFields[corner]->Draw();
    }
}

void COpenGLUtilView::SetViewingCondition(const ViewingCondition& condition)
{
    // The rate enters the projection, the rendering centre and object matrix the modelview, so
    // both are reloaded. The rate is taken as given, not clamped as in SetRenderingRate.
    m_camera = condition;
    ReloadProjection();
    ReloadModelView();
}

void COpenGLUtilView::ShowFieldText(int corner)
{
    m_textFields[corner]->SetText(m_userDefinedTextField[corner] ? m_userDefinedText[corner] : m_autoText[corner]);
}

void COpenGLUtilView::SetUserDefinedTextField(int corner, bool userDefined)
{
    const std::int32_t flag = userDefined ? 1 : 0;
    // Compared as truth values, because the flag is an integer and settings may load a number
    // other than 1.
    if ((m_userDefinedTextField[corner] != 0) == userDefined)
        return;
    m_userDefinedTextField[corner] = flag;
    ShowFieldText(corner);
}

void COpenGLUtilView::SetAutoText(int corner, const QString& text)
{
    if (text == m_autoText[corner])
        return;
    // Kept even while the user text is showing, so that switching back presents the latest one.
    m_autoText[corner] = text;
    if (!m_userDefinedTextField[corner])
        ShowFieldText(corner);
}

void COpenGLUtilView::SetUserDefinedText(int corner, const QString& text)
{
    if (text == m_userDefinedText[corner])
        return;
    m_userDefinedText[corner] = text;
    if (m_userDefinedTextField[corner])
        ShowFieldText(corner);
}

void COpenGLUtilView::LoadSaveSettings(bool save)
{
    COpenGLPickView::LoadSaveSettings(save);
    // These are the stored conditions; loading them does not touch m_camera.
    for (int i = 0; i < kViewingConditionCount; ++i)
        m_viewingConditions[i].LoadSaveSettings(save, i);
    CSettingsProfile profile(QStringLiteral("OpenGLUtilView"));
    profile.ExchangeFlag(save, QStringLiteral("Antialias"), m_antialias);
    for (int i = 0; i < 4; ++i)
        profile.ExchangeInt(save, PrintfText("RenderScale[%s]", kScaleKeys[i]), m_renderScale[i]);
    LoadSaveTextFields(save);
}

void COpenGLUtilView::LoadSaveTextFields(bool save)
{
    CSettingsProfile profile(QStringLiteral("OpenGLUtilView"));
    for (int c = 0; c < kCornerCount; ++c)
        profile.ExchangeInt(save, PrintfText("RenderTextField[%s]", kCornerKeys[c]), m_renderTextField[c]);
    for (int c = 0; c < kCornerCount; ++c) {
        COGLJTextField& field = *m_textFields[c];
        // The size sets the font's pixel size: an unusable stored size keeps the field's.
        float size = field.GetSize();
        profile.ExchangeReal(save, PrintfText("TextFieldFontSize[%s]", kCornerKeys[c]), size);
        if (std::isfinite(size) && size >= kMinFontSize && size <= kMaxFontSize && size != field.GetSize())
            field.SetSize(size);
    }
    for (int c = 0; c < kCornerCount; ++c) {
        const QString name = PrintfText("TextFieldFontName[%s]", kCornerKeys[c]);
        if (save) {
            profile.WriteString(name, m_textFields[c]->GetFaceName());
        } else if (const QString face = profile.GetString(name); !face.isEmpty()) {
            // An empty name leaves the field's present face in place.
            m_textFields[c]->SetFaceName(face);
        }
    }
    for (int c = 0; c < kCornerCount; ++c)
        profile.ExchangeInt(save, PrintfText("UserDefinedTextField[%s]", kCornerKeys[c]),
                            m_userDefinedTextField[c]);
    for (int c = 0; c < kCornerCount; ++c) {
        const QString name = PrintfText("TextFieldColor[%s]", kCornerShortKeys[c]);
        // The colour travels as one integer. On loading, the present colour is the fallback value
        // passed to GetInt.
        if (save)
            profile.WriteInt(name, ColorValueOf(m_textFieldColor[c]));
        else
            AssignColorValue(profile.GetInt(name, ColorValueOf(m_textFieldColor[c])), m_textFieldColor[c]);
    }
    for (int c = 0; c < kCornerCount; ++c) {
        // Written and read only when non-empty.
        const QString name = PrintfText("UserDefinedText[%s]", kCornerShortKeys[c]);
        if (save) {
            if (!m_userDefinedText[c].isEmpty())
                profile.WriteString(name, m_userDefinedText[c]);
        } else if (const QString text = profile.GetString(name); !text.isEmpty()) {
            m_userDefinedText[c] = text;
        }
    }
    // Loading writes flags and user texts straight into the members, past the setters that would
    // refresh the fields, so each field is updated here, once all values are in.
    if (!save)
        for (int c = 0; c < kCornerCount; ++c)
            ShowFieldText(c);
}
