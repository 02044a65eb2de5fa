// Option page 389: what a drag with the left, middle and right mouse button
// does (nothing, rotate, pan, zoom). The options dialog writes the choices
// into the view.
#pragma once

#include "SettingsPage.h"

#include <cstdint>

class QComboBox;

class CFormviewOptionMouse : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 389;
    // `modes`: the view's TrackingMode_MouseButton (left, middle, right).
    CFormviewOptionMouse(const std::int32_t (&modes)[3], QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // The tracking mode chosen for button 0 (left), 1 (middle) or 2 (right);
    // -1 when its list shows none.
    int GetSelection(int button) const { return m_selections[button]; }

private:
    int m_selections[3];
    QComboBox* m_lists[3];  // 1152 left, 1154 middle, 1155 right
};
