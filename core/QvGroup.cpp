/*
 * Owner is a plain pointer, so destroying a group leaves its model alone.
 */
#include "core/QvGroup.h"

CQvGroup::CQvGroup() = default;

CQvGroup::~CQvGroup() = default;
