// Option page 396: the view's four scale rulers and four corner text fields
// on or off.
#pragma once

#include "SettingsPage.h"

class CVesk3DView;
class QCheckBox;

class CFormviewOptionView : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 396;
    CFormviewOptionView(CVesk3DView* view, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    void ApplySettings(bool ok) override;

private:
    CVesk3DView* m_view;  // not owned
    // Rulers top, bottom, left, right; text fields left top, right top, left
    // bottom, right bottom: each 0 or 1.
    int m_switches[8];
    QCheckBox* m_boxes[8];  // in the order of m_switches
};
