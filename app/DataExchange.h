// The dialogs' data exchange for numbers typed into edit fields: values are
// written with the "C" locale and read back through one check that refuses a
// text that is not a number of the field's type with the standard message,
// focuses the field and keeps the dialog open. The range checks refuse a
// value outside their bounds the same way, with the standard range message.
#pragma once

#include <cstdint>

class QLineEdit;

// saveAndValidate false writes `value` into the field and returns true; true
// reads the field into `value`, which is left as it was when the text is refused.
// Reals must be finite; a float is written with the fewest digits that read
// back as the same float, so writing and reading never changes a value.
bool DDX_Text(QLineEdit* edit, double& value, bool saveAndValidate);
bool DDX_Text(QLineEdit* edit, float& value, bool saveAndValidate);
bool DDX_Text(QLineEdit* edit, std::int32_t& value, bool saveAndValidate);
bool DDX_Text(QLineEdit* edit, std::uint32_t& value, bool saveAndValidate);

// After a successful read: true when min <= value <= max, otherwise the range
// message, the field focused and selected, and false.
bool DDV_MinMax(QLineEdit* edit, double value, double min, double max);
bool DDV_MinMax(QLineEdit* edit, std::int64_t value, std::int64_t min, std::int64_t max);
// The same for a range open below: lowerExclusive < value <= max, where max
// may be infinite (the message then names the lower bound only).
bool DDV_Above(QLineEdit* edit, double value, double lowerExclusive, double max);

// The read of handlers that follow typing: the same parse as DDX_Text, but
// silent: false, with `value` left as it was, while the text is not a number
// of the type (yet: "" and "-" on the way to "-1").
bool ReadTextQuietly(const QLineEdit* edit, float& value);
bool ReadTextQuietly(const QLineEdit* edit, std::int32_t& value);

// The standard messages of a refused field.
inline constexpr const char* kParseRealMessage = "数値を入力してください。";
inline constexpr const char* kParseIntMessage = "整数を入力してください。";
inline constexpr const char* kParseUnsignedMessage = "正の整数を入力してください。";
// Range messages: %1 and %2 become the bounds.
inline constexpr const char* kRealRangeMessage = "%1 から %2 までの数値を入力してください。";
inline constexpr const char* kIntRangeMessage = "%1 から %2 までの整数を入力してください。";
inline constexpr const char* kAboveRangeMessage = "%1 より大きく %2 以下の数値を入力してください。";
inline constexpr const char* kAboveMessage = "%1 より大きい数値を入力してください。";
