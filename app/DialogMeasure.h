// CDialogMeasure: "測定", the measurements of picked points and faces: a
// coordinate, a distance, a point-face distance, two angles, a circle and a
// plane, each its own pick mode; the pick manager writes the result.
#pragma once

#include "DialogPickReport.h"

class CDialogMeasure : public CDialogPickReport {
    Q_OBJECT
public:
    static constexpr int IDD = 347;
    explicit CDialogMeasure(QWidget* parent = nullptr);
};
