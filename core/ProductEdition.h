// The product title chosen at build time, and what the edition switches on.
#pragma once

#include "platform/VeskPlatform.h"

// The full edition; any other title switches the NC and tool features off.
inline constexpr const char* kNcViewerTitle = "Vesk Nc Viewer";
// The edition that loads only the "*Stl*" plug-ins.
inline constexpr const char* kStlViewerTitle = "Vesk Stl Viewer";

// The product title of this build (VESK_PRODUCT_TITLE).
VESK_API const char* ProductTitle();
// True under the title "Vesk Nc Viewer": NC import, checks and the tool model are present.
VESK_API bool IsNcEdition();
// True under the title "Vesk Stl Viewer": only plug-ins named "*Stl*" load.
VESK_API bool IsStlEdition();
