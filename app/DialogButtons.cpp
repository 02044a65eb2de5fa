#include "DialogButtons.h"

#include <QDialog>
#include <QPushButton>

QPushButton* CommandButton(int id, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QStringLiteral("c%1").arg(id));
    button->setAutoDefault(false);
    return button;
}

OkCancelButtons MakeOkCancelButtons(QDialog* dialog)
{
    QPushButton* ok = CommandButton(1, "OK", dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QPushButton* cancel = CommandButton(2, "ｷｬﾝｾﾙ", dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {ok, cancel};
}
