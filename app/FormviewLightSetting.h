// One page of the light-setting dialog: every value of one of the view's four
// lights, each with an edit and an up-down, most with a slider: the position
// (with "平行光源" w = 0 or "点光源" w = 1), the ambient, diffuse and specular
// colours, the spot direction, exponent and cutoff, and the three
// attenuations. Every change is written into the view's light at once, the
// lights are loaded again and the view repaints; there is nothing to apply.
//
// Sliders show a colour or an attenuation x 100, a spot direction x 100 + 100,
// the exponent and the cutoff as they are. Up-downs step by 0.1 (colours and
// attenuations held within 0 to 1) and by 1 for the exponent and the cutoff.
// Typing writes only once the edit holds a number (ambient and diffuse: from
// 0 to 1); until then nothing changes and nothing is said.
#pragma once

#include "SettingsPage.h"

class COpenGLLightView;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QSlider;
class QVBoxLayout;
class UpDown;

class CFormviewLightSetting : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 382;
    enum LightType { LT_DIRECTIONAL = 1204, LT_POSITIONAL = 1205 };
    static constexpr int kValueCount = 20;

    // The page of light `index` (0 to 3) of `view`.
    CFormviewLightSetting(COpenGLLightView& view, int index, QWidget* parent);

    // true reads every control (false, with the message, when an edit is not
    // a number or an ambient or diffuse value lies outside 0 to 1); false
    // writes them.
    bool UpdateData(bool saveAndValidate) override;

private:
    struct Row {
        QLineEdit* edit;
        UpDown* spin;
        QSlider* slider;  // null for the position
    };

    void CreateControls();
    // The rows from firstRow, named by `labels`, in a box under `title`.
    void AddGroup(QVBoxLayout* column, const char* title, int firstRow, int count, const char* const* labels);
    void OnInitDialog();
    void OnHScroll(int row);
    void OnChangeValue(int row);
    void OnDeltaposSpin(int row, int delta);
    void OnClickedEnable();
    void OnClickedType(int type);

    // The slider position of row's value, or the value of a position.
    int SliderPosition(int row) const;
    float SliderValue(int row, int position) const;
    // Writes the values of row's group into the light.
    void WriteGroup(int row);
    void WritePosition();
    // Loads the lights into OpenGL again and repaints.
    void Reapply();
    void ShowOnSliders(int firstRow, int count);

    COpenGLLightView& m_view;
    int m_index;  // the light, 0 to 3
    Row m_rows[kValueCount];
    QCheckBox* m_enable;    // 1135
    QButtonGroup* m_types;  // LT_DIRECTIONAL, LT_POSITIONAL
    // Page values in row order: position X, Y, Z; ambient, diffuse and
    // specular red, green, blue; spot direction X, Y, Z; exponent; cutoff;
    // constant, linear and quadratic attenuation.
    float m_values[kValueCount] = {};
    int m_positions[kValueCount] = {};  // the sliders' positions; 0 for the position rows
    bool m_enabled = false;
};
