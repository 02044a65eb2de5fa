// One selection hit: the names on the stack when the primitive was drawn and
// its depth range. Names from the bottom of the stack:
//   0 object id (the main axis is drawn under 0), 1 RenderingObjectType,
//   2 PickElementKind, 3 element index, 4 sub-index within the element.
// A hit with exactly two names stands for the whole object.
#pragma once

#include <cstdint>

enum PickElementKind { PEK_POINT = 1, PEK_LINE = 2, PEK_FACE = 4 };

class CPickInformation {
public:
    static constexpr std::uint32_t kMaxNames = 10;

    CPickInformation() = default;
    virtual ~CPickInformation() = default;
    CPickInformation(const CPickInformation&) = default;
    CPickInformation& operator=(const CPickInformation&) = default;

    // Records a hit as the selection buffer gives it: depths as stored there
    // (unsigned 32-bit), names from the bottom. A hit with more names than
    // kMaxNames keeps its first kMaxNames.
    void SetHit(std::uint32_t nameCount, std::uint32_t minDepth, std::uint32_t maxDepth,
                const std::uint32_t* names);

    // A selection-buffer depth as 0..2: the unsigned value times 2^-31.
    static float DepthFromSelection(std::uint32_t depth);

    // Equal name counts and equal names; depths do not count.
    friend bool operator==(const CPickInformation& a, const CPickInformation& b);

    std::uint32_t nameCount = 0;   // names[0 .. nameCount) are valid; never above kMaxNames
    float minDepth = 0.0f;         // 0..2
    float maxDepth = 1.0f;         // 0..2
    std::uint32_t names[kMaxNames] = {};
};
