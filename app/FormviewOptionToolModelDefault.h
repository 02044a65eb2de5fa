// Option page 392, one per part template of the tool model: the template's
// point colour and size and line colour and width. Also the base of the
// shape-model default page, which edits the same four on "GeometricDefault".
#pragma once

#include "SettingsPage.h"

class ColorSwatch;
class CRenderingObjectGeometricModel;
class QGridLayout;
class QLineEdit;

class CFormviewOptionToolModelDefault : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 392;
    CFormviewOptionToolModelDefault(CRenderingObjectGeometricModel* object, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // Point colour, point size, line colour, line width.
    void ApplySettings(bool ok) override;

protected:
    CFormviewOptionToolModelDefault(int dialogId, CRenderingObjectGeometricModel* object, QWidget* parent);

    CRenderingObjectGeometricModel* Object() const { return m_object; }
    // The page's grid: the four rows fill rows 0 to 3.
    QGridLayout* Grid() const { return m_grid; }

private:
    CRenderingObjectGeometricModel* m_object;  // not owned
    // Point size, line width.
    float m_sizes[2];
    ColorSwatch* m_pointColor;  // 1258
    ColorSwatch* m_lineColor;   // 1257
    QLineEdit* m_edits[2];      // 1190, 1179
    QGridLayout* m_grid;
};
