#include "QvDialogModeless.h"

#include "MainFrame.h"
#include "Vesk3DApp.h"
#include "scene/ManagerPickObject.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMainWindow>

namespace {

// The first main window among the dialog's parents, or null.
QMainWindow* ParentFrame(const QWidget* dialog)
{
    for (QWidget* widget = dialog->parentWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<QMainWindow*>(widget))
            return frame;
    return nullptr;
}

// Runs the command of the frame whose key was pressed, if one is enabled.
void TranslateFrameAccelerator(const QMainWindow& frame, const QKeyEvent& key)
{
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (QAction* action : frame.actions()) {
        if (action->isEnabled() && action->shortcuts().contains(pressed)) {
            action->trigger();
            return;
        }
    }
}

// Offers every key pressed in a tool dialog to its frame's commands. The
// frame's keys are shortcuts of the main window alone, so inside a dialog
// they take nothing away from the focused widget: the key goes on to it as
// usual (Ctrl+C still copies a report's text after the view's capture).
// The shortcut check runs before any other handling of a key press, dialog
// mnemonics included, and only once per press.
class FrameAcceleratorFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto* dialog = qobject_cast<const CQvDialogModeless*>(static_cast<QWidget*>(watched)->window());
        if (dialog && !dialog->IsWindowDestroyed())
            if (const QMainWindow* frame = ParentFrame(dialog))
                TranslateFrameAccelerator(*frame, *static_cast<QKeyEvent*>(event));
        return false;
    }
};

// One filter for the whole program, made with the first tool dialog.
void InstallFrameAcceleratorFilter()
{
    static const QString name = QStringLiteral("FrameAcceleratorFilter");
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new FrameAcceleratorFilter(app);
    filter->setObjectName(name);
    app->installEventFilter(filter);
}

}  // namespace

CQvDialogModeless::CQvDialogModeless(QWidget* parent) : QDialog(parent) { InstallFrameAcceleratorFilter(); }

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
