#include "UserMessage.h"

#include "Vesk3DApp.h"

#include <QMessageBox>

void ShowMessage(const QString& text, QWidget* parent)
{
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, CVesk3DApp::GetProductName(), shown, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}
