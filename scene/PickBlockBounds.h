// CPickBlockBounds: the boxes of consecutive blocks of an object's elements
// (NC codes, triangles), kept between picks, so that a selection pass tests
// a block by its box before it tests the block's elements one by one. Block
// b holds the elements [b x kBlockSize, (b + 1) x kBlockSize) whatever part
// of them is drawn, so a change of the drawn range keeps them; the owner
// drops them whenever its geometry changes.
#pragma once

#include "PickPlanes.h"
#include "PickVolume.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class CPickBlockBounds {
public:
    // Elements per block: a box test saves this many element tests.
    static constexpr std::size_t kBlockSize = 512;

    // Forgets the boxes: the next pass builds them again.
    void Drop();

    // The planes of the current pick volume for this object (none outside a
    // selection pass). The boxes of `count` elements are built first unless
    // they are built for that count: `addElement(i, box)` extends the box by every vertex
    // that element i may draw.
    template <class AddElement> CPickPlanes PlanesHere(std::size_t count, AddElement addElement);

    // Calls visit(first, last) for the runs of [begin, end) whose blocks
    // `planes` do not cull, in order; without planes for [begin, end) whole.
    template <class Visit>
    void ForEachUnculledRun(const CPickPlanes& planes, std::size_t begin, std::size_t end, Visit visit) const;

private:
    static constexpr std::size_t kNotBuilt = SIZE_MAX;

    std::vector<CPickBox> m_blocks;  // block b: the vertices its elements may draw
    CPickBox m_all;                  // all of them: gives the rounding margins
    std::size_t m_count = kNotBuilt;  // the elements the boxes were built for
};

template <class AddElement> CPickPlanes CPickBlockBounds::PlanesHere(std::size_t count, AddElement addElement)
{
    if (!CPickVolume::IsActive())
        return {};
    if (m_count != count) {
        m_blocks.assign((count + kBlockSize - 1) / kBlockSize, CPickBox());
        m_all = CPickBox();
        for (std::size_t i = 0; i < count; ++i)
            addElement(i, m_blocks[i / kBlockSize]);
        for (const CPickBox& block : m_blocks)
            m_all.Extend(block);
        m_count = count;
    }
    return CPickVolume::PlanesHere(m_all);
}

template <class Visit>
void CPickBlockBounds::ForEachUnculledRun(const CPickPlanes& planes, std::size_t begin, std::size_t end,
                                          Visit visit) const
{
    if (begin >= end)
        return;
    // Elements the boxes were not built for are never left out.
    if (planes.IsEmpty() || m_count == kNotBuilt || end > m_count) {
        visit(begin, end);
        return;
    }
    for (std::size_t block = begin / kBlockSize; block * kBlockSize < end; ++block) {
        if (!planes.Culls(m_blocks[block]))
            visit(std::max(begin, block * kBlockSize), std::min(end, (block + 1) * kBlockSize));
    }
}
