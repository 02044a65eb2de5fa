// COpenGLUtilView: what sits on top of the scene. Ten stored view states,
// scale rulers along the window edges, a text in each window corner (the
// left-bottom one reports the render time of a frame) and antialiasing.
#pragma once

#include "scene/ColorValue.h"
#include "scene/OGLJText.h"
#include "scene/OGLJTextField.h"
#include "scene/OpenGLPickView.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>

// One scale ruler along a window edge of `length` pixels.
struct RulerLayout {
    bool visible = false;
    int count = 0;       // divisions drawn
    float unit = 0.0f;   // world units of one decade step
    float step = 0.0f;   // pixels between ticks
    float start = 0.0f;  // pixel of the zero end (the ruler is centred)
    QString label;       // the length the ruler shows

    // The ruler for an edge of `length` pixels at `rate` pixels per unit:
    // the largest whole number of decade units within length - 200 pixels.
    static RulerLayout Compute(int length, float rate);
};

class COpenGLUtilView : public COpenGLPickView {
    Q_OBJECT
public:
    enum ScalePosition { SP_TOP = 0, SP_BOTTOM = 1, SP_LEFT = 2, SP_RIGHT = 3 };
    static constexpr int kViewingConditionCount = 10;
    static constexpr int kCornerCount = 4;
    // A stored corner font size outside this range (points) keeps the field's size.
    static constexpr float kMinFontSize = 1.0f;
    static constexpr float kMaxFontSize = 200.0f;

    explicit COpenGLUtilView(QWidget* parent = nullptr);
    ~COpenGLUtilView() override;

    void SetupModelView() override;
    // The pick view's scene, then the rulers.
    void RenderScene() override;
    void PreRender() override;
    // The corner fields, left top to right bottom.
    void PostRender() override;
    // The pick view's values, the ten view states, then section "OpenGLUtilView".
    void LoadSaveSettings(bool save) override;

    void RenderScale();
    // Makes the state current (the caller invalidates).
    void SetViewingCondition(const ViewingCondition& condition);
    ViewingCondition& GetViewingConditionSlot(int index) { return m_viewingConditions[index]; }

    // Corner fields (COGLJTextField::TFP_*): one text each, the user's or the automatic one.
    void SetUserDefinedTextField(int corner, bool userDefined);
    void SetAutoText(int corner, const QString& text);
    void SetUserDefinedText(int corner, const QString& text);
    QString GetUserDefinedText(int corner) const { return m_userDefinedText[corner]; }
    bool IsUserDefinedTextField(int corner) const { return m_userDefinedTextField[corner] != 0; }
    const COGLJTextField& GetTextField(int corner) const { return *m_textFields[corner]; }
    COGLJTextField& GetTextField(int corner) { return *m_textFields[corner]; }
    bool GetRenderTextField(int corner) const { return m_renderTextField[corner] != 0; }
    void SetRenderTextField(int corner, bool render) { m_renderTextField[corner] = render ? 1 : 0; }
    const std::uint8_t* GetTextFieldColor(int corner) const { return m_textFieldColor[corner]; }
    void SetTextFieldColor(int corner, ColorValue color) { AssignColorValue(color, m_textFieldColor[corner]); }
    bool GetRenderScale(int position) const { return m_renderScale[position] != 0; }
    void SetRenderScale(int position, bool render) { m_renderScale[position] = render ? 1 : 0; }
    bool GetAntialias() const { return m_antialias != 0; }
    void SetAntialias(bool antialias) { m_antialias = antialias ? 1 : 0; }
    // The left-bottom field's report for a frame that took `elapsedMs`.
    QString FrameReport(qint64 elapsedMs) const;

protected:
    ViewingCondition m_viewingConditions[kViewingConditionCount];
    std::int32_t m_renderScale[4] = {0, 1, 0, 1};  // by ScalePosition
    std::uint8_t m_scaleColor[3] = {192, 192, 192};
    // Zero labels of the top, bottom, left and right rulers, then their length labels.
    std::unique_ptr<COGLJText> m_scaleLabels[8];
    std::unique_ptr<COGLJTextField> m_textFields[kCornerCount];
    std::int32_t m_renderTextField[kCornerCount] = {1, 1, 1, 1};
    std::int32_t m_userDefinedTextField[kCornerCount] = {0, 0, 0, 0};
    QString m_autoText[kCornerCount];
    QString m_userDefinedText[kCornerCount];
    std::uint8_t m_textFieldColor[kCornerCount][3] = {
        {0, 255, 255}, {255, 255, 0}, {0, 255, 0}, {192, 192, 192}};
    std::uint8_t m_antialias = 0;
    // Started by PreRender when the left-bottom field shows the frame report.
    QElapsedTimer m_frameTimer;

private:
    void ShowFieldText(int corner);
    void DrawHorizontalRulers(int w, int h, float rate);
    void DrawVerticalRulers(int w, int h, float rate);
    void LoadSaveTextFields(bool save);
};
