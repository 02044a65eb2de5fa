// CDialogProgress: the progress dialog of long reads and writes: a bar, the
// percentage, the file being read or written and a Cancel button. At most one
// exists, the current progress dialog; while shown it is application-modal,
// so no command starts while a file loads or saves.
#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class CDialogProgress : public QDialog {
    Q_OBJECT
public:
    explicit CDialogProgress(QWidget* parent = nullptr);
    ~CDialogProgress() override;

    // The program-wide current dialog (null when none); it follows the
    // dialog's deletion.
    static CDialogProgress* Current();
    static void SetCurrent(CDialogProgress* dialog);
    // Deletes the current dialog, if any, and clears the pointer.
    static void DeleteCurrent();
    // Shows the current dialog, owned by owner (none when null), modal for
    // the whole application. False when there is no current dialog.
    static bool CreateModeless(QWidget* owner);

    // The path being read or written.
    void SetFileName(const QString& path);
    // Moves the bar to percent (kept within its range).
    void SetPosition(int percent);
    // Shows percent relative to the range: a value other than 100 modulo 100.
    void SetPercentText(int percent);
    // Reads and clears the cancel flag.
    bool TakeCancel();

protected:
    // Escape and the close box only ask to cancel, as the button does; the
    // dialog stays until the work sees the request.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void OnCancel();

private:
    QProgressBar* m_progress;
    QLabel* m_percent;
    QLabel* m_fileName;
    QPushButton* m_cancelButton;
    int m_rangeMinimum = 0;
    int m_rangeMaximum = 100;
    // The value the percentage label shows.
    int m_shownPercent = 0;
    // Set by Cancel, Escape or the close box; cleared when read.
    bool m_cancel = false;
};
