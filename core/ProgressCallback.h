// The progress function that long reads and writes report to, and that the
// program hands to the plug-ins: (current, total) -> 0 once the user has
// cancelled, else 1. current -1 opens a progress dialog, total -1 closes it.
// It never throws: it crosses module boundaries as a plain C function pointer.
#pragma once

#include "platform/VeskPlatform.h"

extern "C" {
typedef int(VESK_CALL* ProgressCallbackProc)(int current, int total);
}
