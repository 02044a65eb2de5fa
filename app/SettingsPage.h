// The base of the settings pages: the colour pages, and the clipping-plane,
// light and option pages that dialogs host the same way. A page is a child
// widget inside its host dialog's page area; the host shows one page at a
// time and applies them.
//
// The rules every page keeps:
// - It is named "c<dialog id>" and made with its host's page area as parent.
//   It reads its objects once, when it is made; a hidden page keeps what the
//   user entered until its host applies it or goes.
// - Enter and Escape belong to the host (its default button and its
//   Cancel or close): the page never takes them, and none of its push
//   buttons becomes a default button.
// - UpdateData(true) reads the controls into the page's values through the
//   data exchange, which refuses a bad field with its standard message and
//   returns false; UpdateData(false) writes the values into the controls.
// - ApplySettings(true) writes the values into the live objects, and only
//   when UpdateData(true) succeeds; ApplySettings(false) does nothing. A page
//   whose value the host writes itself (the single-colour pages) keeps the
//   default, which does nothing either way.
// - Handlers that follow typing read quietly (ReadTextQuietly) and update
//   only the other controls; every programmatic write is signal-blocked.
#pragma once

#include <QWidget>

class CSettingsPage : public QWidget {
    Q_OBJECT
public:
    CSettingsPage(int dialogId, QWidget* parent);

    int GetDialogId() const { return m_dialogId; }

    virtual bool UpdateData(bool saveAndValidate) = 0;
    virtual void ApplySettings(bool ok);

protected:
    // Enter and Escape go on to the host.
    void keyPressEvent(QKeyEvent* event) override;
    // Takes the default-button role from the page's push buttons.
    void showEvent(QShowEvent* event) override;

private:
    int m_dialogId;  // the page's template id
};
