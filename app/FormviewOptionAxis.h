// Option page 384: point size, line width and length of the main axis and
// of the corner axis, and the window corner the corner axis stands in.
#pragma once

#include "SettingsPage.h"

class CVesk3DView;
class QButtonGroup;
class QLineEdit;

class CFormviewOptionAxis : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 384;
    explicit CFormviewOptionAxis(CVesk3DView* view, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // "MainAxis" then "SubAxis": point size, line width, length; then the corner.
    void ApplySettings(bool ok) override;

private:
    CVesk3DView* m_view;  // not owned
    // Point size, line width, length of the main axis, then of the corner axis.
    float m_values[6] = {};
    // 0 none, 1 top left, 2 bottom left, 3 top right, 4 bottom right; -1
    // while the view's value is none of these (applying then keeps it).
    int m_subAxisPos = -1;
    QLineEdit* m_edits[6];     // 1190, 1179, 1177, 1191, 1180, 1178
    QButtonGroup* m_corners;   // 1204 to 1208
};
