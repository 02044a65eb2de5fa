// Makes the platform's movable-memory allocation fail on demand, for the
// plug-ins too: this test program defines GlobalAlloc and GlobalFree itself,
// and since an executable's symbols come first in the dynamic linker's
// lookup, the plug-ins bind to these. They forward to the platform layer.
#pragma once

#include <cstddef>

// The next `succeeding` allocations succeed, the one after fails, and later
// ones succeed again.
void FailAllocationAfter(int succeeding);
// Blocks allocated and not freed since the last call of FailAllocationAfter.
std::size_t LiveBlocks();
