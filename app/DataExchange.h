// The dialogs' data exchange for numbers typed into edit fields: values are
// written with the "C" locale and read back through one check that refuses a
// text that is not a number of the field's type with the standard message,
// focuses the field and keeps the dialog open.
#pragma once

#include <cstdint>

class QLineEdit;

// saveAndValidate false writes `value` into the field and returns true; true
// reads the field into `value`, which is left as it was when the text is refused.
bool DDX_Text(QLineEdit* edit, double& value, bool saveAndValidate);
bool DDX_Text(QLineEdit* edit, std::uint32_t& value, bool saveAndValidate);

// The standard messages of a refused field.
inline constexpr const char* kParseRealMessage = "数値を入力してください。";
inline constexpr const char* kParseUnsignedMessage = "正の整数を入力してください。";
