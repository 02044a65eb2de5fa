#include "QvDialogModeless.h"

#include <QCloseEvent>

CQvDialogModeless::CQvDialogModeless(QWidget* parent) : QDialog(parent) {}

CQvDialogModeless::~CQvDialogModeless() = default;

void CQvDialogModeless::DestroyWindow()
{
    if (m_windowDestroyed)
        return;
    m_windowDestroyed = true;
    hide();
    OnDestroy();
    PostNcDestroy();
    deleteLater();
}

void CQvDialogModeless::PostNcDestroy()
{
    if (m_ownerSlot)
        *m_ownerSlot = nullptr;
}

void CQvDialogModeless::SetForegroundWindow()
{
    raise();
    activateWindow();
}

void CQvDialogModeless::OnCancel() { DestroyWindow(); }

void CQvDialogModeless::accept() { OnOK(); }

void CQvDialogModeless::reject() { OnCancel(); }

void CQvDialogModeless::closeEvent(QCloseEvent* event)
{
    // The close box ends in OnCancel like the close button and Escape.
    event->ignore();
    if (!m_windowDestroyed)
        OnCancel();
}

bool CQvDialogModeless::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && !m_windowDestroyed)
        OnActivate();
    return handled;
}
