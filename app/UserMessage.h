// The program's message boxes: plain text under the product title.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// Shows `text` (a "\r\n" in it breaks the line) and waits for OK. The text is
// shown literally, never as markup or as a format.
void ShowMessage(const QString& text, QWidget* parent = nullptr);

// A file message: the headline, a line break and the path, both literal.
void ShowFileMessage(const QString& headline, const QString& path, QWidget* parent = nullptr);

// Asks `text` with the question icon and Yes, No and Cancel; returns
// QMessageBox::Yes, No or Cancel (the close box and Escape are Cancel).
QMessageBox::StandardButton AskYesNoCancel(const QString& text, QWidget* parent = nullptr);
