// Page 379: a shape model's faces coloured by draft angle (degrees between a
// face's normal and the draft direction), with that direction.
#pragma once

#include "FormviewClassColor.h"

class CRenderingObjectGeometricModel;

class CFormviewGeometricModelColorDraft : public CFormviewClassColor {
    Q_OBJECT
public:
    static constexpr int IDD = 379;
    CFormviewGeometricModelColorDraft(CRenderingObjectGeometricModel* object, QWidget* parent);

    // The classes' switches and borders, then the direction.
    bool UpdateData(bool saveAndValidate) override;

protected:
    // The scheme, then the direction; the model's switch, border and
    // direction setters drop its lists at every call.
    void WriteScheme(const ClassColorScheme& scheme) override;

private:
    CRenderingObjectGeometricModel* m_object;  // not owned
    QLineEdit* m_directionEdits[3];            // 1007, 1008, 1009
    float m_direction[3];                      // as last shown or read
};
