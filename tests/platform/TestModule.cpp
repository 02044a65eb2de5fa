// A minimal plug-in-shaped module: one export, and a block allocated inside
// the module for the program to free.
#include "platform/GlobalMemory.h"

VESK_EXPORT int VESK_CALL VeskTestAnswer() { return 42; }

VESK_EXPORT HGLOBAL VESK_CALL VeskTestBlock()
{
    HGLOBAL block = GlobalAlloc(GHND, 16);
    if (auto* bytes = static_cast<unsigned char*>(GlobalLock(block))) {
        bytes[0] = 7;
        GlobalUnlock(block);
    }
    return block;
}

// Visible only inside the module: the loader must not find it.
int VeskTestHidden() { return 1; }
