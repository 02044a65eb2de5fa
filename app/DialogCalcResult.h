// The base of the four computing analysis dialogs: "計算" (or Enter, or the
// middle button) computes from the picks and shows a result text in the
// read-only field 1181, "(未計算)" until the first computation and again after
// each pick reset.
#pragma once

#include "DialogPickTool.h"

#include <QString>

class CWaitCursorScope;
class QLineEdit;
class QPlainTextEdit;

class CDialogCalcResult : public CDialogPickTool {
    Q_OBJECT
public:
    // How field 1181 shows the result.
    enum ResultField {
        RF_LINE,       // one line, right-aligned
        RF_REPORT,     // several lines, in the report face
        RF_MULTILINE,  // several lines, in the dialog's face
    };
    static constexpr const char* kNotComputed = "(未計算)";
    static constexpr const char* kCalcFailed = "計算失敗";

    CDialogCalcResult(int pickMode, const char* caption, ResultField field, QWidget* parent);

    // The result text as computed, its lines joined with "\r\n".
    const QString& ResultText() const { return m_resultText; }

protected:
    void SetResultText(const QString& text);
    // The computation failed: cursor back, "計算失敗", picks and overlays cleared.
    void Fail(CWaitCursorScope& wait);
    // The result text goes back to "(未計算)" too.
    void OnButtonPickReset() override;

private:
    QString m_resultText;                // exchanged one way, member to field
    QLineEdit* m_line = nullptr;         // 1181 for RF_LINE, else null
    QPlainTextEdit* m_report = nullptr;  // 1181 otherwise
};
