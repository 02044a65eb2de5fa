// The base of the class pages: the colour scheme of a measured value (a
// triangle's area or draft angle, a move's feed rate or length) in eight
// classes, each with a draw switch and a colour, split by seven borders.
// Class 0 lies below border 0, class k from border k-1 (inclusive) up to
// border k (exclusive), class 7 at or above border 6. The rows run from
// class 7 at the top to class 0 at the bottom, each border's edit between
// the two classes it separates.
#pragma once

#include "SettingsPage.h"
#include "scene/ColorValue.h"

#include <cstdint>

class ColorSwatch;
class QCheckBox;
class QGridLayout;
class QLineEdit;

// One object's table of a scheme.
struct ClassColorScheme {
    ColorValue Colors[8];
    std::uint32_t Flags;  // bit k: class k is drawn (bits 0 to 7)
    float Borders[7];     // ascending
};

// Reads an object's table through its getters: colour entry k, draw bits
// (bits 0 to 7 kept), borders.
template <class Object>
ClassColorScheme ReadClassColorScheme(const Object& object, ColorValue (Object::*color)(int) const,
                                      std::uint32_t (Object::*flags)() const,
                                      const float* (Object::*borders)() const)
{
    ClassColorScheme scheme{};
    for (int k = 0; k < 8; ++k)
        scheme.Colors[k] = (object.*color)(k);
    scheme.Flags = (object.*flags)() & 0xFF;
    const float* values = (object.*borders)();
    for (int i = 0; i < 7; ++i)
        scheme.Borders[i] = values[i];
    return scheme;
}

// Writes a table through an object's setters: the eight colours, the mask, the borders.
template <class Object>
void WriteClassColorScheme(Object& object, const ClassColorScheme& scheme,
                           void (Object::*color)(int, ColorValue),
                           void (Object::*flags)(std::uint32_t),
                           void (Object::*borders)(const float*))
{
    for (int k = 0; k < 8; ++k)
        (object.*color)(k, scheme.Colors[k]);
    (object.*flags)(scheme.Flags);
    (object.*borders)(scheme.Borders);
}

class CFormviewClassColor : public CSettingsPage {
    Q_OBJECT
public:
    // The switches and borders (and whatever a subclass adds).
    bool UpdateData(bool saveAndValidate) override;
    // With true: when UpdateData(true) succeeds, writes the eight colours,
    // the switch mask and the borders into the object.
    void ApplySettings(bool ok) override;

    ColorSwatch* Swatch(int colorClass) const { return m_swatches[colorClass]; }
    QCheckBox* Switch(int colorClass) const { return m_switches[colorClass]; }
    QLineEdit* Border(int index) const { return m_borderEdits[index]; }

protected:
    // `heading`: the title over the border edits.
    CFormviewClassColor(int dialogId, const char* heading, const ClassColorScheme& scheme,
                        QWidget* parent);

    // Writes the page's scheme into the object.
    virtual void WriteScheme(const ClassColorScheme& scheme) = 0;
    // The page's grid, where a subclass adds its controls below the classes
    // (from row kFirstFreeRow).
    QGridLayout* Grid() const { return m_grid; }
    static constexpr int kFirstFreeRow = 17;

private:
    void AddRows(const char* heading);

    ColorSwatch* m_swatches[8];   // 1244 to 1251: the colours of classes 0 to 7
    QCheckBox* m_switches[8];     // 1125 to 1132
    QLineEdit* m_borderEdits[7];  // 1157 to 1163
    QGridLayout* m_grid;
    std::uint32_t m_flags;  // the switches as last shown or read
    float m_borders[7];     // as last shown or read
};
