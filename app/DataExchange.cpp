/*
 * Moves numbers between edit fields and variables. Each DDX_Text overload formats when writing and
 * goes through ParseWhole when reading; a failed read or range check ends in Refuse, which reports
 * it and returns false. Range checks take the value already read, so they belong after a
 * successful DDX_Text. ReadTextQuietly shares the parse but never calls Refuse.
 */
#include "DataExchange.h"

#include "scene/PrintfText.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <charconv>
#include <cmath>

namespace {

// The whole text, blanks round it allowed, must be one number of type T
// (a finite one for reals).
template <class T>
bool ParseWhole(const QLineEdit* edit, T& value)
{
    // from_chars skips no leading blanks, so they are trimmed first.
    const QByteArray text = edit->text().toUtf8().trimmed();
    const char* first = text.constData();
    const char* last = first + text.size();
    if (first != last && *first == '+')
        ++first;  // the C runtime's readers accept a plus sign; from_chars does not
    T parsed{};
    const auto [end, error] = std::from_chars(first, last, parsed);
    // The empty range covers "" and "+", the error covers overflow such as 99999999999 for a
    // 32-bit field, and the end test refuses "12abc".
    if (first == last || error != std::errc() || end != last)
        return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" as reals, so they are refused here.
        if (!std::isfinite(parsed))
            return false;
    }
    value = parsed;
    return true;
}

// Returns false in every case, so callers can write it after || as the result of a failed check.
bool Refuse(QLineEdit* edit, const QString& message)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationName(), message, QMessageBox::Ok,
                    edit->window());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    edit->setFocus();
    edit->selectAll();
    return false;
}

bool Refuse(QLineEdit* edit, const char* message) { return Refuse(edit, QString::fromUtf8(message)); }

// Fifteen digits show 0.1 as "0.1"; seventeen would show 0.10000000000000001.
QString RealText(double value) { return PrintfText("%.15g", value); }

}  // namespace

bool DDX_Text(QLineEdit* edit, double& value, bool saveAndValidate)
{
    if (!saveAndValidate) {
        edit->setText(RealText(value));
        return true;
    }
    return ParseWhole(edit, value) || Refuse(edit, kParseRealMessage);
}

bool DDX_Text(QLineEdit* edit, float& value, bool saveAndValidate)
{
    if (!saveAndValidate) {
        char buffer[32];
        // Without a precision, to_chars gives the shortest exact form: 0.1f becomes "0.1", where
        // RealText would give 0.100000001490116.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
        edit->setText(QString::fromLatin1(buffer, error == std::errc() ? end - buffer : 0));
        return true;
    }
    return ParseWhole(edit, value) || Refuse(edit, kParseRealMessage);
}

bool DDX_Text(QLineEdit* edit, std::int32_t& value, bool saveAndValidate)
{
    if (!saveAndValidate) {
        edit->setText(QString::number(value));
        return true;
    }
    return ParseWhole(edit, value) || Refuse(edit, kParseIntMessage);
}

bool DDX_Text(QLineEdit* edit, std::uint32_t& value, bool saveAndValidate)
{
    if (!saveAndValidate) {
        edit->setText(QString::number(value));
        return true;
    }
    return ParseWhole(edit, value) || Refuse(edit, kParseUnsignedMessage);
}

bool DDV_MinMax(QLineEdit* edit, double value, double min, double max)
{
    // Both bounds are allowed. NaN fails the comparisons and is refused.
    if (min <= value && value <= max)
        return true;
    // The bounds are ours, never the user's text, so they may fill the pattern.
    return Refuse(edit, QString::fromUtf8(kRealRangeMessage).arg(RealText(min), RealText(max)));
}

bool DDV_MinMax(QLineEdit* edit, std::int64_t value, std::int64_t min, std::int64_t max)
{
    if (min <= value && value <= max)
        return true;
    return Refuse(edit, QString::fromUtf8(kIntRangeMessage).arg(min).arg(max));
}

bool DDV_Above(QLineEdit* edit, double value, double lowerExclusive, double max)
{
    if (lowerExclusive < value && value <= max)
        return true;
    // With no upper limit the two-bound message would print "inf", so the shorter one is used.
    if (std::isinf(max))
        return Refuse(edit, QString::fromUtf8(kAboveMessage).arg(RealText(lowerExclusive)));
    return Refuse(edit, QString::fromUtf8(kAboveRangeMessage).arg(RealText(lowerExclusive), RealText(max)));
}

bool ReadTextQuietly(const QLineEdit* edit, float& value) { return ParseWhole(edit, value); }

bool ReadTextQuietly(const QLineEdit* edit, std::int32_t& value) { return ParseWhole(edit, value); }
