// The program's progress function: drives the current progress dialog and
// is handed to the plug-ins. current -1 opens a new dialog, total -1 closes
// it; any other call moves the bar and returns 0 once Cancel was pressed
// (the dialog is then already gone); without a dialog it returns 1.
#pragma once

#include "core/ProgressCallback.h"

extern "C" int VESK_CALL ProgressCallback(int current, int total) noexcept;
