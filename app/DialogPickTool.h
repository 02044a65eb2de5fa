// A modeless tool dialog that takes its input from the picks of one pick
// mode: the mode is set whenever the dialog is activated (and once when it is
// shown, as a window manager need not activate a new window), mode 0 when it
// goes; "ピックリセット" clears the picks.
#pragma once

#include "QvDialogModeless.h"

#include <initializer_list>

class QBoxLayout;
class QGridLayout;
class QLineEdit;
class QPushButton;

class CDialogPickTool : public CQvDialogModeless {
    Q_OBJECT
public:
    CDialogPickTool(int pickMode, const char* caption, QWidget* parent);

    int PickMode() const { return m_pickMode; }

protected:
    void OnActivate() override;
    void OnDestroy() override;
    // Button 1113: clears picks, candidates and overlays.
    virtual void OnButtonPickReset();

    // The buttons these dialogs have: 1 runs OnOK and is the default (Enter);
    // 2 "閉じる" closes; 1113 "ピックリセット".
    QPushButton* MakeCommandButton(const char* text);
    QPushButton* MakeCloseButton();
    QPushButton* MakePickResetButton();
    // The dialog's layout: `fields` on the left, the buttons stacked on the right.
    void LayOut(QBoxLayout* fields, std::initializer_list<QPushButton*> buttons);
    // A right-aligned edit named after its control id.
    QLineEdit* MakeValueEdit(int id);
    // Rows "X :", "Y :", "Z :" with edits firstId, +1, +2 under `title`,
    // appended to `grid`.
    void AddXyzRows(QGridLayout* grid, const char* title, int firstId, QLineEdit* edits[3]);

    void showEvent(QShowEvent* event) override;

private:
    int m_pickMode;
};
