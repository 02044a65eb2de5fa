// One page of the user clipping planes (n = 1 to 5): "有効" switches plane n,
// the equation a x + b y + c z = d bounds it and "可視領域反転" chooses the
// side kept (unchecked: a x + b y + c z <= d). The page shows the view's
// plane as it is, invert unchecked, so applying it unchanged keeps the plane;
// every change applies at once.
//
// Typing applies only once all four coefficients are numbers: until then
// nothing changes and nothing is said, so "-" and "1e" can be typed on the
// way to a value. The up-down of d (and the Up and Down keys in d) steps d by one.
#pragma once

#include "SettingsPage.h"

class CVesk3DView;
class QCheckBox;
class QLineEdit;

class CFormviewUserDefinedPlaneClipping : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 401;

    CFormviewUserDefinedPlaneClipping(CVesk3DView& view, int planeNumber, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;

private:
    void OnInitDialog();
    // The view's plane n from the page's values; then a repaint.
    void ApplyPlane();
    void OnChangeCoefficient();
    void OnCheck();
    void OnDeltaposD(int delta);
    void ReadCheckBoxes();

    CVesk3DView& m_view;
    int m_planeNumber;             // 1 to 5
    QCheckBox* m_enable;           // 1135
    QCheckBox* m_invert;           // 1139
    QLineEdit* m_coefficients[4];  // 1157 to 1160: a, b, c, d
    bool m_enableValue = false;
    bool m_invertValue = false;
    float m_values[4] = {};        // a, b, c, d as last read or written
};
