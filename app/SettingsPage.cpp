/*
 * Supplies the shared behaviour of settings pages, which leaves the Enter and Escape keys to the
 * host dialog.
 */
#include "SettingsPage.h"

#include <QKeyEvent>
#include <QPushButton>

CSettingsPage::CSettingsPage(int dialogId, QWidget* parent) : QWidget(parent), m_dialogId(dialogId)
{
    setObjectName(QStringLiteral("c%1").arg(dialogId));
}

void CSettingsPage::ApplySettings(bool)
{
}

void CSettingsPage::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // An ignored key event is passed by Qt to the parent widget, and so on up to the host.
            event->ignore();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

// Done at show time because a derived page's buttons do not exist yet while this base is being
// constructed.
void CSettingsPage::showEvent(QShowEvent* event)
{
    // A focused auto-default button would take Enter from the host's default button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    QWidget::showEvent(event);
}
