// Page 380: a shape model's OpenGL material: the ambient, diffuse and
// specular colours as bytes (each with a swatch and red, green and blue
// rows) and the shininess, 0 to 128. A preset chosen from the material
// library is set on the model at once (no Cancel of the host takes it back),
// the view redrawn, and loaded into the page.
#pragma once

#include "IntSliderRow.h"
#include "SettingsPage.h"
#include "core/QvMaterial.h"

class CRenderingObjectGeometricModel;
class RgbTriad;

class CFormviewGeometricModelColorMaterial : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 380;
    // The groups of the material's colours.
    enum Group { Ambient = 0, Diffuse = 1, Specular = 2 };

    CFormviewGeometricModelColorMaterial(CRenderingObjectGeometricModel* object, QWidget* parent);

    // The nine channels (whole numbers 0 to 255) and the shininess (0 to
    // 128); a value out of its range is refused with the range message.
    bool UpdateData(bool saveAndValidate) override;
    // With true: the channels as byte / 255 and the shininess unscaled, the
    // alphas 1; a channel or shininess left as loaded keeps the model's exact
    // value, so applying an unchanged page does not round the material.
    void ApplySettings(bool ok) override;

    RgbTriad* Triad(Group group) const { return m_triads[group]; }
    IntSliderRow* Shininess() const { return m_shininess; }

private:
    // Button 1109 "物質ライブラリ...".
    void OnClickedMaterialLibrary();
    // Shows the material's channels as bytes and its shininess rounded.
    void Load(const CQvMaterial& material);

    CRenderingObjectGeometricModel* m_object;  // not owned
    RgbTriad* m_triads[3];                     // ambient, diffuse, specular
    IntSliderRow* m_shininess;
    CQvMaterial m_loaded;  // the material the page showed last: kept where unchanged
};
