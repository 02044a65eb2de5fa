// ReadNcNumber: the number at the start of an NC word's text, read as the C
// library's atof reads a decimal in the "C" locale whatever the user's
// locale: leading white space, sign, digits, point, exponent; what follows is
// ignored and a text without a leading number gives 0. A hexadecimal text
// ("0x1a") gives its leading 0; "inf" and "nan" give 0. Correctly rounded,
// so every decimal gives the double strtod gives.
#pragma once

#include "platform/VeskPlatform.h"

VESK_API double ReadNcNumber(const char* begin, const char* end);
