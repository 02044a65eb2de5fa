// CInputTimingReport: for measurements (bench/pick.sh), lines on the error
// output that time what follows the user's input in the view: "handled S"
// once the view has handled a button release or a key press (a pick, with
// its report or its choice of candidates, but not the repaint it asks for),
// "report S" for each pick report shown and "frame S" for each frame
// swapped, S being the seconds since the last button release or key press in
// the view; and, at the first frame, "view X Y W H": the view's place on the
// screen in pixels.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QOpenGLWidget;

class CInputTimingReport : public QObject {
public:
    // Watches `view` and becomes its child.
    explicit CInputTimingReport(QOpenGLWidget* view);
    // A pick report has reached its dialog.
    void Reported();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Print(const char* what);

    QElapsedTimer m_sinceInput;
};
