/*
 * Builds push buttons whose object names carry their control ids, and wires the accept and reject
 * pair that both Make functions hand out under their own member names.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QPushButton>

#include <utility>

QPushButton* CommandButton(int id, const char* text, QWidget* parent)
{
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QStringLiteral("c%1").arg(id));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter would then
    // press whichever one has the focus.
    button->setAutoDefault(false);
    return button;
}

namespace {

// Button 1, the default, accepts; button 2 rejects.
std::pair<QPushButton*, QPushButton*> AcceptRejectButtons(QDialog* dialog, const char* accept, const char* reject)
{
    QPushButton* first = CommandButton(1, accept, dialog);
    // This works although auto-default is off: Enter reaches button 1 and through it accept().
    first->setDefault(true);
    QObject::connect(first, &QPushButton::clicked, dialog, &QDialog::accept);
    QPushButton* second = CommandButton(2, reject, dialog);
    QObject::connect(second, &QPushButton::clicked, dialog, &QDialog::reject);
    return {first, second};
}

}  // namespace

OkCancelButtons MakeOkCancelButtons(QDialog* dialog)
{
    const auto [ok, cancel] = AcceptRejectButtons(dialog, "OK", "ｷｬﾝｾﾙ");
    return {ok, cancel};
}

ApplyCloseButtons MakeApplyCloseButtons(QDialog* dialog)
{
    const auto [apply, close] = AcceptRejectButtons(dialog, "適用", "閉じる");
    return {apply, close};
}
