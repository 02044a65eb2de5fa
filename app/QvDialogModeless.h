// The base of the modeless tool dialogs: the dialog owns itself, closes by
// destroying its window (close button, Escape, the close box) and then clears
// its creator's pointer and deletes itself. A key pressed in the dialog runs
// the main window's command of that key first (its accelerators: view keys,
// view states, capture, help), and the focused widget still gets the key.
#pragma once

#include <QDialog>

class CQvDialogModeless : public QDialog {
    Q_OBJECT
public:
    explicit CQvDialogModeless(QWidget* parent = nullptr);
    ~CQvDialogModeless() override;

    // The creator's variable that holds this dialog; cleared when the window is gone.
    void SetOwnerSlot(QDialog** ownerSlot) { m_ownerSlot = ownerSlot; }
    // Destroys the window: hides it, runs OnDestroy and PostNcDestroy once,
    // then the object deletes itself (from the event loop, so a caller inside
    // one of its own handlers stays safe).
    void DestroyWindow();
    bool IsWindowDestroyed() const { return m_windowDestroyed; }

    // Brings an open dialog to the front.
    void SetForegroundWindow();

protected:
    // What the window does when it goes (the dialogs' destroy handlers).
    virtual void OnDestroy() {}
    // After the window is gone: clears the creator's pointer.
    virtual void PostNcDestroy();
    // The dialog became the active window (the dialogs' activation handlers).
    virtual void OnActivate() {}
    // Enter: the dialog's own default action; the dialog stays open.
    virtual void OnOK() {}
    virtual void OnCancel();

    // Handlers that many tool dialogs share (each dialog wires the ones it uses):
    // sets the pick manager's mode (0 when a picking dialog goes, the dialog's
    // own mode when it is activated) and invalidates the main view.
    static void SetPickModeAndInvalidate(int mode);
    // Button 1113 "ピックリセット": clears picks, candidates and overlays and
    // invalidates the main view.
    static void ResetPickAndInvalidate();
    // The read-only result field drawn on white.
    static void MakeResultFieldWhite(QWidget* field);

    void accept() override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    QDialog** m_ownerSlot = nullptr;  // may be null
    bool m_windowDestroyed = false;
};

// The creator's side of the life cycle: a dialog that is open is brought to
// the front; otherwise a new one is made with `parent`, keeps `ownerSlot`
// and is shown. Returns the open dialog.
template <class Dialog, class... Args>
Dialog* OpenModelessDialog(QDialog*& ownerSlot, QWidget* parent, Args&&... args)
{
    if (auto* open = static_cast<CQvDialogModeless*>(ownerSlot)) {
        open->SetForegroundWindow();
        return static_cast<Dialog*>(open);
    }
    auto* dialog = new Dialog(std::forward<Args>(args)..., parent);
    ownerSlot = dialog;
    dialog->SetOwnerSlot(&ownerSlot);
    dialog->show();
    return dialog;
}
