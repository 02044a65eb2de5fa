/*
 * Resets the cached boxes; the count sentinel makes PlanesHere rebuild even for zero elements.
 */
#include "PickBlockBounds.h"

void CPickBlockBounds::Drop()
{
    m_blocks = {};
    m_all = CPickBox();
    m_count = kNotBuilt;
}
