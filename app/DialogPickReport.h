// The base of the measure and element-property dialogs: a list of modes, each
// a pick mode, and the read-only text in which the pick manager's report of
// the last pick appears. The dialog sets its mode when it opens, when the
// list's choice changes and whenever it is activated.
#pragma once

#include "QvDialogModeless.h"

#include <span>

class QComboBox;
class QPlainTextEdit;

class CDialogPickReport : public CQvDialogModeless {
    Q_OBJECT
public:
    // The report on show (lines joined with "\r\n"); written to the text
    // field, never read back from it.
    QString ResultText;
    // The chosen entry of the mode list (control 1153).
    int Mode = 0;

    // Stores a report and shows it.
    void SetResultText(const QString& text);
    // The pick mode of entry `Mode`: firstPickMode + Mode, 0 outside the list.
    int GetPickModeOfMode() const;
    // true: the list's choice into Mode; false: Mode and ResultText into the controls.
    bool UpdateData(bool saveAndValidate);

protected:
    // `entries` are the mode list's texts in order; entry k sets pick mode
    // firstPickMode + k.
    CDialogPickReport(const char* caption, const char* modeLabel, std::span<const char* const> entries,
                      int firstPickMode, QWidget* parent);

    void OnDestroy() override;
    void OnActivate() override;

private:
    void OnInitDialog();
    void OnSelchangeMode();
    void OnButtonPickReset();

    std::span<const char* const> m_entries;  // static texts
    int m_firstPickMode;
    QComboBox* m_modeList;   // 1153
    QPlainTextEdit* m_text;  // 1181
};
