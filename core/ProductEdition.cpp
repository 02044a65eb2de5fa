/*
 * Compares the build's title by its characters, so only an exact spelling selects an edition.
 */
#include "ProductEdition.h"

#include <cstring>

const char* ProductTitle() { return VESK_PRODUCT_TITLE; }

bool IsNcEdition() { return std::strcmp(ProductTitle(), kNcViewerTitle) == 0; }

bool IsStlEdition() { return std::strcmp(ProductTitle(), kStlViewerTitle) == 0; }
