// Paints a colour swatch: a dialog control's area less a one-pixel border,
// in one colour (red | green << 8 | blue << 16), so the swatch keeps its frame.
#pragma once

#include <cstdint>

class QWidget;

// The control of `dialog` whose object name is "c<controlId>". Call it while
// that control paints (from an event filter of its paint event); nothing
// happens when the dialog has no such control.
void FillControlColor(QWidget* dialog, int controlId, std::uint32_t color);

// The same for a control painting itself (from its own paint event).
void FillControlColor(QWidget* control, std::uint32_t color);
