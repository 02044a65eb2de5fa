/*
 * Turns a raw selection record into a bounded hit and compares hits by their names alone.
 */
#include "PickInformation.h"

#include <algorithm>
#include <iterator>

void CPickInformation::SetHit(std::uint32_t count, std::uint32_t minimum, std::uint32_t maximum,
                              const std::uint32_t* hitNames)
{
    // Clamped before the copy, which writes nameCount entries into names: a count of 12 keeps 10.
    nameCount = std::min(count, kMaxNames);
    minDepth = DepthFromSelection(minimum);
    maxDepth = DepthFromSelection(maximum);
    std::fill(std::begin(names), std::end(names), 0u);
    std::copy(hitNames, hitNames + nameCount, names);
}

float CPickInformation::DepthFromSelection(std::uint32_t depth)
{
    // A depth of 2^31 gives 1.0; 0xFFFFFFFF rounds up to 2^32 as a float and gives 2.0.
    return static_cast<float>(depth) * (1.0f / 2147483648.0f);
}

bool operator==(const CPickInformation& a, const CPickInformation& b)
{
    return a.nameCount == b.nameCount && std::equal(a.names, a.names + a.nameCount, b.names);
}
