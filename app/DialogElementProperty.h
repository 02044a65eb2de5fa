// CDialogElementProperty: "要素特性", the properties of a picked point, line
// (an NC code with its feed, length and arc), face or whole object, each its
// own pick mode; the pick manager writes the result.
#pragma once

#include "DialogPickReport.h"

class CDialogElementProperty : public CDialogPickReport {
    Q_OBJECT
public:
    static constexpr int IDD = 342;
    explicit CDialogElementProperty(QWidget* parent = nullptr);
};
