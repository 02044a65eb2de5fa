// Option page 394: the template "ToolPathDefault" every tool path is made
// from: point colour and size, line colour mode and width, and the program
// settings: machining start point, arc precision, rapid feed rate and least
// input increment. The line colour itself is on the single-colour page.
#pragma once

#include "SettingsPage.h"

class ColorSwatch;
class CRenderingObjectToolPath;
class QComboBox;
class QLineEdit;

class CFormviewOptionToolPathDefault : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 394;
    CFormviewOptionToolPathDefault(CRenderingObjectToolPath* object, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // A least input increment of 0 or below is stored as 0.0001.
    void ApplySettings(bool ok) override;

private:
    // The real-number fields, in the order of m_edits.
    enum Field { POINT_SIZE, LINE_WIDTH, START_X, START_Y, START_Z, ARC_PRECISION, RAPID_FEEDRATE,
                 LEAST_INCREMENT, FIELD_COUNT };

    CRenderingObjectToolPath* m_object;  // not owned
    float m_values[FIELD_COUNT];
    int m_lineColorMode;                 // the list's index, LineColorMode 0 to 3
    ColorSwatch* m_pointColor;           // 1243
    QComboBox* m_lineColorModes;         // 1153: "単色", "コード別", "速度別", "長さ別"
    QLineEdit* m_edits[FIELD_COUNT];     // 1190, 1179, 1007, 1008, 1009, 1166, 1192, 1176
};
