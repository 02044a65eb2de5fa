// For measurements (bench/launch.sh, bench/frames.sh): lines on the error
// output about the frames of a view, made when VESK_FRAME_REPORT is set.
// "frame shown" once the first frame that shows a file is on screen; then
// "frame PAINT_S AT_S" for that frame and every one painted after it (the
// seconds from its paint event to its swap, and the monotonic clock's seconds
// at the swap), "key AT_S" whenever a key press reaches the view, and
// "compiled AT_S" when no display list waits for pieces any more, looked at
// every 10 ms.
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QOpenGLWidget;

class CFrameReport : public QObject {
public:
    // `showsFile` tells whether the view shows a file now.
    CFrameReport(QOpenGLWidget* view, std::function<bool()> showsFile);

    // True when the environment asks for the report.
    static bool IsWanted();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FrameSwapped();
    void LookAtPieces();

    std::function<bool()> m_showsFile;
    bool m_shown = false;
    bool m_painted = false;  // a paint event came since the last swap
    bool m_pending = false;  // a list waited for pieces at the last look
    std::chrono::steady_clock::time_point m_paintStart;
    QTimer m_pieces;
};
