/*
 * Builds modal message boxes through one helper, ShowBox, which the warning and the question
 * share. Callers may pass Windows line breaks; the helper converts them before display.
 */
#include "UserMessage.h"

#include "Vesk3DApp.h"

namespace {

QMessageBox::StandardButton ShowBox(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons, QWidget* parent)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(icon, CVesk3DApp::GetProductName(), shown, buttons, parent);
    // Qt's default format guesses, and would take text that looks like HTML as rich text.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void ShowMessage(const QString& text, QWidget* parent)
{
    ShowBox(QMessageBox::Warning, text, QMessageBox::Ok, parent);
}

void ShowFileMessage(const QString& headline, const QString& path, QWidget* parent)
{
    ShowMessage(headline + QStringLiteral("\r\n") + path, parent);
}

QMessageBox::StandardButton AskYesNoCancel(const QString& text, QWidget* parent)
{
    const QMessageBox::StandardButton answer = ShowBox(
        QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    // Anything other than Yes or No counts as Cancel, so callers have three answers to handle.
    return answer == QMessageBox::Yes || answer == QMessageBox::No ? answer : QMessageBox::Cancel;
}
