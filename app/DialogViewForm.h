// The view-form dialog "面図": six buttons for the six standard views, each
// running the main menu's command of the same name. It lives in the main
// view as a tool window, hidden until its menu command shows it, and is only
// ever hidden again, never closed.
#pragma once

#include <QDialog>

class CVesk3DView;

class CDialogViewForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 377;

    explicit CDialogViewForm(CVesk3DView& view);

private:
    // Button 1001 + k: the standard view 32781 + k (top, bottom, front, back, left, right).
    void OnBnClickedView(int k);

    CVesk3DView& m_view;
};
