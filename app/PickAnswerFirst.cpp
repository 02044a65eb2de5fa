/*
 * Orders repaints so that a pick's answer is painted before the view. UpdateViewAfter paints
 * exposed answer windows at once and puts the others in `m_waiting`; the event filter takes each
 * out on its expose event, and the last one out, or the timer, leads to UpdateView. Repaints of
 * lesser urgency are only marked in `m_owed` and pass through UpdateOwedView, which holds them
 * while a pick or an answer is pending.
 */
#include "PickAnswerFirst.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

CPickAnswerFirst::CPickAnswerFirst(QWidget* view) : QObject(view), m_view(view)
{
    m_waitEnd.setSingleShot(true);
    m_waitEnd.setInterval(kExposeWaitMs);
    connect(&m_waitEnd, &QTimer::timeout, this, &CPickAnswerFirst::UpdateView);
}

void CPickAnswerFirst::UpdateViewAfter(std::initializer_list<QWidget*> answers)
{
    m_pickMayFollow = false;
    for (QWidget* answer : answers) {
        if (!answer || !answer->isVisible())
            continue;
        QWidget* top = answer->window();
        QWindow* window = top->windowHandle();
        if (window && !window->isExposed()) {
            // A window already waiting is not entered twice when two answers share it or a second
            // pick comes early.
            if (std::find(m_waiting.begin(), m_waiting.end(), window) == m_waiting.end()) {
                window->installEventFilter(this);
                m_waiting.emplace_back(window);
            }
            continue;
        }
        // The repaint it has asked for, ahead of the view's.
        QCoreApplication::sendPostedEvents(top, QEvent::UpdateRequest);
    }
    if (m_waiting.empty())
        UpdateView();
    else if (!m_waitEnd.isActive())
        m_waitEnd.start();
}

bool CPickAnswerFirst::eventFilter(QObject* watched, QEvent* event)
{
    auto* window = qobject_cast<QWindow*>(watched);
    if (event->type() != QEvent::Expose || !window || !window->isExposed())
        return false;
    window->removeEventFilter(this);
    std::erase_if(m_waiting, [window](const QPointer<QWindow>& w) { return !w || w == window; });
    // The window paints while it handles this event; the view's repaint is
    // only queued, so it comes after.
    if (m_waiting.empty())
        UpdateView();
    return false;
}

void CPickAnswerFirst::SetPickMayFollow(bool mayFollow)
{
    m_pickMayFollow = mayFollow;
    UpdateOwedView();
}

void CPickAnswerFirst::UpdateViewUnlessPickPending()
{
    // A repaint already owed covers this request too, so several focus changes in a row queue one
    // call.
    if (std::exchange(m_owed, true))
        return;
    QMetaObject::invokeMethod(this, &CPickAnswerFirst::UpdateOwedView, Qt::QueuedConnection);
}

void CPickAnswerFirst::UpdateOwedView()
{
    if (!m_owed || m_pickMayFollow || !m_waiting.empty())
        return;
    m_owed = false;
    m_view->update();
}

void CPickAnswerFirst::UpdateView()
{
    m_owed = false;
    m_waitEnd.stop();
    // Reached by the timer, this may still find windows unexposed; their filters go, so a late
    // expose asks for no second repaint.
    for (const QPointer<QWindow>& window : m_waiting) {
        if (window)
            window->removeEventFilter(this);
    }
    m_waiting.clear();
    m_view->update();
}
