// Option page 388: the drawing settings left over: the background colour,
// the colours of selected and candidate picks and of temporary objects, the
// zoom limits, the pick region, the depth test of equal depths and
// antialiasing. The OpenGL state among them is set in the view at once.
#pragma once

#include "SettingsPage.h"

class ColorSwatch;
class CVesk3DView;
class QCheckBox;
class QLineEdit;

class CFormviewOptionMisc : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 388;
    CFormviewOptionMisc(CVesk3DView* view, QWidget* parent);

    // Refuses what the settings would not read back: zoom limits that are not
    // above 0 or a minimum above the maximum, a pick region not in (0, 10000].
    bool UpdateData(bool saveAndValidate) override;
    void ApplySettings(bool ok) override;

private:
    CVesk3DView* m_view;  // not owned
    int m_equalDepth;     // 1: GL_LEQUAL, 0: GL_LESS
    float m_zoomMax;
    float m_zoomMin;
    double m_pickRegion;
    int m_antialias;
    QCheckBox* m_equalDepthBox;  // 1136
    QLineEdit* m_zoomMaxEdit;    // 1183
    QLineEdit* m_zoomMinEdit;    // 1184
    QLineEdit* m_pickRegionEdit; // 1189
    QCheckBox* m_antialiasBox;   // 1133
    ColorSwatch* m_background;   // 1253
    ColorSwatch* m_selection;    // 1259
    ColorSwatch* m_candidate;    // 1256
    ColorSwatch* m_temporary;    // 1255
};
