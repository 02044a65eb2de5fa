// The program's OK message box: plain text under the product title.
#pragma once

#include <QString>

class QWidget;

// Shows `text` (a "\r\n" in it breaks the line) and waits for OK. The text is
// shown literally, never as markup or as a format.
void ShowMessage(const QString& text, QWidget* parent = nullptr);
