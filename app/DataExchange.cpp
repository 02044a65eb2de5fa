#include "DataExchange.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <charconv>

namespace {

// The whole text, blanks round it allowed, must be one number of type T.
template <class T>
bool ParseWhole(const QLineEdit* edit, T& value)
{
    const QByteArray text = edit->text().toUtf8().trimmed();
    const char* first = text.constData();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;  // the C runtime's readers accept a plus sign; from_chars does not
    T parsed{};
    const auto [end, error] = std::from_chars(first, last, parsed);
    if (first == last || error != std::errc() || end != last)
        return false;
    value = parsed;
    return true;
}

bool Refuse(QLineEdit* edit, const char* message)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), QString::fromUtf8(message),
                    QMessageBox::Ok, edit->window());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    edit->setFocus();
    edit->selectAll();
    return false;
}

}  // namespace

bool DDX_Text(QLineEdit* edit, double& value, bool saveAndValidate)
{
    if (!saveAndValidate) {
        edit->setText(QString::asprintf("%.15g", value));
        return true;
    }
    return ParseWhole(edit, value) || Refuse(edit, kParseRealMessage);
}

bool DDX_Text(QLineEdit* edit, std::uint32_t& value, bool saveAndValidate)
{
    if (!saveAndValidate) {
        edit->setText(QString::number(value));
        return true;
    }
    return ParseWhole(edit, value) || Refuse(edit, kParseUnsignedMessage);
}
