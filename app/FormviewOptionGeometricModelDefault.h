// Option page 387: the template "GeometricDefault" every shape model is made
// from: point colour and size, line colour and width, face colour mode and
// face transparency.
#pragma once

#include "FormviewOptionToolModelDefault.h"

class QComboBox;

class CFormviewOptionGeometricModelDefault : public CFormviewOptionToolModelDefault {
    Q_OBJECT
public:
    static constexpr int IDD = 387;
    CFormviewOptionGeometricModelDefault(CRenderingObjectGeometricModel* object, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // The four of the base, then the face colour mode and the transparency
    // (the face alpha, clamped to 0 to 1, not forced).
    void ApplySettings(bool ok) override;

private:
    QComboBox* m_faceColorModes;  // 1153: "単色", "物質的", "勾配別", "面積別"
    QLineEdit* m_alphaEdit;       // 1169
    int m_faceColorMode;          // the list's index, FaceColorMode 0 to 3
    float m_alpha;
};
