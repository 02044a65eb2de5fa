// CPickAnswerFirst: after a pick the view is drawn again only once the pick's
// answer is on the screen: the new text of an open report dialog, or the
// decision dialog just shown. One frame of a large scene takes a second or
// more, and the answer would otherwise come after it: a report's paint is
// queued behind the view's, and a dialog just shown is painted only when the
// window system has exposed it.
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
    // the windows shown but not yet exposed have been.
    void UpdateViewAfter(std::initializer_list<QWidget*> answers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateView();

    QWidget* m_view;
    // Shown and not yet exposed: the view's repaint waits for them.
    std::vector<QPointer<QWindow>> m_waiting;
    QTimer m_waitEnd;  // single shot: ends the wait for every window
};
