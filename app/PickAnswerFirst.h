// CPickAnswerFirst: after a pick the view is drawn again only once the pick's
// answer is on the screen: the new text of an open report dialog, or the
// decision dialog just shown. One frame of a large scene takes a second or
// more, and the answer would otherwise come after it: a report's paint is
// queued behind the view's, and a dialog just shown is painted only when the
// window system has exposed it. The repaints the click itself sets off wait
// too: a widget repaints when it gains or loses the focus or its window is
// activated, and a right click from another window does both before its
// release picks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <initializer_list>
#include <vector>

class QWidget;

class CPickAnswerFirst : public QObject {
public:
    // The longest the view's repaint waits for a window shown to be exposed
    // (a window system may never expose it, e.g. on another desktop).
    static constexpr int kExposeWaitMs = 500;

    // Becomes a child of `view`, the widget repainted.
    explicit CPickAnswerFirst(QWidget* view);

    // Each of `answers` on show paints what waits to be painted in its
    // window now; then the view's repaint is asked for, at once, or once
    // the windows shown but not yet exposed have been. A press that may
    // pick has picked by then.
    void UpdateViewAfter(std::initializer_list<QWidget*> answers);

    // Whether a press under way may still pick. When it no longer may, a
    // repaint that waited for it is asked for.
    void SetPickMayFollow(bool mayFollow);

    // The view's repaint for a change its picture does not show (the focus,
    // the window's activation). Asked for once the input being delivered
    // has been handled (the focus a press gives comes before the press);
    // while a pick may follow or its answer is not on the screen yet, it
    // waits and comes with the repaint after the answer.
    void UpdateViewUnlessPickPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateView();
    void UpdateOwedView();

    QWidget* m_view;
    // Shown and not yet exposed: the view's repaint waits for them.
    std::vector<QPointer<QWindow>> m_waiting;
    QTimer m_waitEnd;  // single shot: ends the wait for every window
    bool m_pickMayFollow = false;
    // A repaint asked for by UpdateViewUnlessPickPending and not yet passed
    // on to the view: queued, or waiting for a pick.
    bool m_owed = false;
};
