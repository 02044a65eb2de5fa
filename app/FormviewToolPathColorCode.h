// Page 397: a tool path's moves coloured by G code (G00, G01, G02, G03),
// each with a colour and a draw switch.
#pragma once

#include "SettingsPage.h"

#include <cstdint>

class ColorSwatch;
class CRenderingObjectToolPath;
class QCheckBox;

class CFormviewToolPathColorCode : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 397;
    CFormviewToolPathColorCode(CRenderingObjectToolPath* object, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // With true: the four colours and the switch mask; the path drops its
    // lists only when a value changes.
    void ApplySettings(bool ok) override;

    ColorSwatch* Swatch(int code) const { return m_swatches[code]; }
    QCheckBox* Switch(int code) const { return m_switches[code]; }

private:
    CRenderingObjectToolPath* m_object;  // not owned
    ColorSwatch* m_swatches[4];          // 1244 to 1247
    QCheckBox* m_switches[4];            // 1125 to 1128
    std::uint32_t m_flags;               // bits 0 to 3, as last shown or read
};
