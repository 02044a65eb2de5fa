// Option page 390, one per window corner: the colour and size of the corner's
// text, and whether it shows the system's text or the user's own (typed in a
// multi-line field, where Enter starts a new line).
#pragma once

#include "SettingsPage.h"
#include "scene/ColorValue.h"

class ColorSwatch;
class CVesk3DView;
class QButtonGroup;
class QLineEdit;
class QPlainTextEdit;

class CFormviewOptionTextField : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 390;
    // corner: COGLJTextField::TFP_LEFTTOP .. TFP_RIGHTBOTTOM.
    CFormviewOptionTextField(CVesk3DView* view, int corner, QWidget* parent);

    // The size must lie in the view's range of corner font sizes.
    bool UpdateData(bool saveAndValidate) override;
    void ApplySettings(bool ok) override;

    int GetCorner() const { return m_corner; }

private:
    // Radio 1204 (system text) or 1205 (user text) clicked.
    void OnClickedMode();
    void EnableUserText();

    CVesk3DView* m_view;  // not owned
    QString m_userText;
    int m_mode = -1;  // 0 the system's text, 1 the user's
    float m_size = 0.0f;
    int m_corner;
    ColorSwatch* m_color;     // 1243: the text colour
    QLineEdit* m_sizeEdit;    // 1171
    QButtonGroup* m_modes;    // 1204, 1205
    QPlainTextEdit* m_text;   // 1181
};
