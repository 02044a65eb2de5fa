// Option page 386: how shape models draw: back faces, display lists for
// points, lines and faces, and light on back faces.
#pragma once

#include "SettingsPage.h"

class CVesk3DView;
class QCheckBox;

class CFormviewOptionGeometricModel : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 386;
    CFormviewOptionGeometricModel(CVesk3DView* view, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // The display-list switches; a changed back-face switch drops the faces
    // lists of every shape model and tool-model part; the two-sided light is
    // stored in the view and set at once.
    void ApplySettings(bool ok) override;

private:
    CVesk3DView* m_view;  // not owned
    // Back faces, point, line and face lists, two-sided light: each 0 or 1.
    int m_switches[5];
    QCheckBox* m_boxes[5];  // 1138, 1151, 1150, 1149, 1137
};
