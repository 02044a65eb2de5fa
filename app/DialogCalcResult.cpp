/*
 * Sets up the result field and buttons for dialogs that compute from picks. The constructor
 * creates just one of m_line and m_report, and SetResultText writes to the one that exists.
 */
#include "DialogCalcResult.h"

#include "ReportTextField.h"
#include "WaitCursorScope.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

CDialogCalcResult::CDialogCalcResult(int pickMode, const char* caption, ResultField field, QWidget* parent)
    : CDialogPickTool(pickMode, caption, parent), m_resultText(QString::fromUtf8(kNotComputed))
{
    QWidget* shown;
    if (field == RF_LINE) {
        m_line = new QLineEdit(this);
        m_line->setReadOnly(true);
        m_line->setAlignment(Qt::AlignRight);
        MakeResultFieldWhite(m_line);
        shown = m_line;
    } else {
        m_report = MakeReportTextField(this);
        if (field == RF_MULTILINE)
            m_report->setFont(font());
        shown = m_report;
    }
    // Both kinds of field get the same object name, so a lookup by name need not know which was
    // made.
    shown->setObjectName(QStringLiteral("c1181"));
    auto* fields = new QVBoxLayout;
    fields->addWidget(shown);
    LayOut(fields, {MakeCommandButton("計算"), MakeCloseButton(), MakePickResetButton()});
    SetResultText(m_resultText);
}

void CDialogCalcResult::SetResultText(const QString& text)
{
    m_resultText = text;
    if (m_line)
        m_line->setText(text);
    else
        ShowReportText(m_report, text);
}

void CDialogCalcResult::Fail(CWaitCursorScope& wait)
{
    // The scope object lives on in the caller until its OnOK returns, so the cursor is restored by
    // hand before the failure is shown.
    wait.Restore();
    SetResultText(QString::fromUtf8(kCalcFailed));
    ResetPickAndInvalidate();
}

void CDialogCalcResult::OnButtonPickReset()
{
    SetResultText(QString::fromUtf8(kNotComputed));
    ResetPickAndInvalidate();
}
