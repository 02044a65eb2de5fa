// The read-only text field in which dialogs show reports and properties: no
// wrapping, both scroll bars as needed, white, in the fixed-pitch Japanese
// 9-point face so that the columns of a report line up.
#pragma once

#include <QString>

class QFont;
class QPlainTextEdit;
class QWidget;

// The face reports are set in: "ＭＳ ゴシック" at 9 points (the start-up maps
// it to an installed fixed-pitch Japanese Gothic).
QFont ReportFont();

QPlainTextEdit* MakeReportTextField(QWidget* parent);

// Shows `text`, whose lines are joined with "\r\n", with the caret at the start
// and nothing selected.
void ShowReportText(QPlainTextEdit* field, const QString& text);
