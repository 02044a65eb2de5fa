// For measurements (bench/launch.sh, bench/frames.sh, bench/pick.sh): lines
// on the error output about a view's frames and what follows the user's
// input in it, made when VESK_TIMING_REPORT is set.
//
//   view X Y W H       at the first frame: the view's place on the screen in pixels
//   painting AT        the monotonic clock's seconds at the first paint event
//                      once a file is in the scene, before its frame is drawn
//   frame shown        once the first frame that shows a file is on screen
//   frame P AT SINCE   for that frame and every one painted after it: the
//                      seconds from its paint event to its swap, the monotonic
//                      clock's seconds at the swap, and the seconds since the
//                      last button release or key press in the view
//   key AT             a key press reached the view (once a file is shown)
//   handled SINCE      the view has handled a button release or a key press (a
//                      pick, with its report or its choice of candidates, but
//                      not the repaint it asks for)
//   report SINCE       a pick report was shown
//   compiled AT        no display list waits for pieces any more (looked at
//                      every 10 ms once a file is shown)
//   heap return T S WAIT FRAMED N
//                      the heap given back after a close: seconds its free
//                      memory took to take on the GUI thread and to give back
//                      on its own thread, the GUI thread's longest wait
//                      meanwhile outside frames and with a frame, the frames
//                      meanwhile (CHeapReturnProbe)
#pragma once

#include "HeapReturnProbe.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QOpenGLWidget;

class CTimingReport : public QObject {
public:
    // Watches `view` and becomes its child; `showsFile` tells whether the
    // view shows a file now.
    CTimingReport(QOpenGLWidget* view, std::function<bool()> showsFile);

    // True when the environment asks for the report.
    static bool IsWanted();
    // A pick report has reached its dialog.
    void Reported();
    // A return of the heap began after `returnsBefore` had completed.
    void HeapReturnStarted(unsigned returnsBefore);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FrameSwapped();
    void LookAtPieces();
    void PrintSinceInput(const char* what);

    QOpenGLWidget* m_view;
    std::function<bool()> m_showsFile;
    bool m_placed = false;   // the view's place was printed
    bool m_painting = false;  // a paint event came once a file was in the scene
    bool m_shown = false;
    bool m_painted = false;  // a paint event came since the last swap
    // A list waited for pieces at the last look since the file was shown (true
    // before the first: lists compiled whole in the first frame end there).
    bool m_pending = true;
    std::chrono::steady_clock::time_point m_paintStart;
    std::chrono::steady_clock::time_point m_input;  // the last button release or key press
    QTimer m_pieces;
    CHeapReturnProbe m_heapReturn;
};
