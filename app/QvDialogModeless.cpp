#include "QvDialogModeless.h"

#include "MainFrame.h"
#include "Vesk3DApp.h"
#include "scene/ManagerPickObject.h"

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

void CQvDialogModeless::SetPickModeAndInvalidate(int mode)
{
    if (CManagerPickObject* picks = CManagerPickObject::GetInstance())
        picks->SetPickMode(mode);
    CMainFrame::InvalidateActiveView();
}

void CQvDialogModeless::ResetPickAndInvalidate()
{
    if (CManagerPickObject* picks = CManagerPickObject::GetInstance())
        picks->ResetPick();
    CMainFrame::InvalidateActiveView();
}

void CQvDialogModeless::MakeResultFieldWhite(QWidget* field)
{
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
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
