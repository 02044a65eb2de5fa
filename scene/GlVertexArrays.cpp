/*
 * Gathers positions, colours and normals in parallel arrays and draws them range by range.
 * BeginRange opens a range at the current end of the arrays; Vertex then appends to every array in
 * use and lengthens that last range, so a vertex has the same index in all of them. SetColor and
 * SetNormal only change the values that later vertices copy. Draw hands the array addresses to
 * OpenGL, so the arrays must not change while it runs.
 */
#include "GlVertexArrays.h"

#include "platform/LargeMemory.h"

#include <algorithm>

namespace {

// Gives the pages of the first `count` values of `values` back to the system.
template <class T> void DiscardFront(std::vector<T>& values, std::size_t count)
{
    // The vector keeps its size, so later vertices keep their indices; a count past the end is
    // clamped.
    DiscardPages(values.data(), std::min(count, values.size()) * sizeof(T));
}

}  // namespace

CGlVertexArrays::CGlVertexArrays(int colorSize, bool normals) : m_colorSize(colorSize), m_normals(normals) {}

void CGlVertexArrays::Reserve(std::size_t vertices)
{
    // LastStripToLines needs room for a strip and its pairs together: a strip of 4 vertices takes
    // 4 + 6 before it shrinks to 6.
    m_xyz.reserve(3 * vertices);
    m_colors.reserve(static_cast<std::size_t>(m_colorSize) * vertices);
    if (m_normals)
        m_normalArray.reserve(3 * vertices);
}

void CGlVertexArrays::BeginRange(GLenum primitive)
{
    m_ranges.push_back({primitive, static_cast<GLint>(VertexCount()), 0});
}

void CGlVertexArrays::Vertex(const TQvVector3f& p)
{
    // Tested before the first append, so a stop leaves no vertex with only some of its values.
    if (m_poll.Requested())
        throw CArraysBuildStopped();
    // One element at a time: into reserved room this is the cheapest append.
    m_xyz.push_back(p.x);
    m_xyz.push_back(p.y);
    m_xyz.push_back(p.z);
    for (int i = 0; i < m_colorSize; ++i)
        m_colors.push_back(m_color[i]);
    if (m_normals) {
        m_normalArray.push_back(m_normal[0]);
        m_normalArray.push_back(m_normal[1]);
        m_normalArray.push_back(m_normal[2]);
    }
    // Needs a range from BeginRange: back() on an empty vector is undefined.
    ++m_ranges.back().count;
}

void CGlVertexArrays::SetColor(const std::uint8_t* color)
{
    for (std::size_t i = 0; i < sizeof m_color && i < static_cast<std::size_t>(m_colorSize); ++i)
        m_color[i] = color[i];
}

void CGlVertexArrays::SetNormal(const TQvVector3f& n)
{
    m_normal[0] = n.x;
    m_normal[1] = n.y;
    m_normal[2] = n.z;
}

void CGlVertexArrays::CopyVertex(std::size_t i)
{
    // The braces copy the three floats before insert can reallocate the vector they come from.
    m_xyz.insert(m_xyz.end(), {m_xyz[3 * i], m_xyz[3 * i + 1], m_xyz[3 * i + 2]});
    if (m_colorSize > 0) {
        const std::size_t at = i * static_cast<std::size_t>(m_colorSize);
        for (int k = 0; k < m_colorSize; ++k)
            m_colors.push_back(m_colors[at + static_cast<std::size_t>(k)]);
    }
    if (m_normals)
        m_normalArray.insert(m_normalArray.end(),
                             {m_normalArray[3 * i], m_normalArray[3 * i + 1], m_normalArray[3 * i + 2]});
}

void CGlVertexArrays::LastStripToLines()
{
    const Range strip = m_ranges.back();
    const std::size_t first = static_cast<std::size_t>(strip.first);
    const std::size_t count = static_cast<std::size_t>(strip.count);
    // Segment k runs from vertex k to k + 1: appended after the strip, then
    // moved down over it.
    for (std::size_t k = 0; k + 1 < count; ++k) {
        CopyVertex(first + k);
        CopyVertex(first + k + 1);
    }
    // For first 10 and count 4 the pairs lie at 14 to 19; erasing 10 to 13 brings them down to 10
    // to 15, where strip.first already points. A width of 0 erases nothing.
    const auto moveDown = [first, count](auto& values, std::size_t perVertex) {
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(first * perVertex),
                     values.begin() + static_cast<std::ptrdiff_t>((first + count) * perVertex));
    };
    moveDown(m_xyz, 3);
    moveDown(m_colors, static_cast<std::size_t>(m_colorSize));
    moveDown(m_normalArray, m_normals ? 3 : 0);
    // The test for fewer than 2 keeps count - 1 from wrapping around in unsigned arithmetic.
    const GLsizei lines = static_cast<GLsizei>(count < 2 ? 0 : 2 * (count - 1));
    m_ranges.pop_back();
    // Ranges are contiguous, so the earlier one ends at strip.first and only its count has to
    // grow.
    if (!m_ranges.empty() && m_ranges.back().primitive == GL_LINES)
        m_ranges.back().count += lines;
    else
        m_ranges.push_back({GL_LINES, strip.first, lines});
}

void CGlVertexArrays::Draw() const
{
    Draw(m_ranges.data(), m_ranges.data() + m_ranges.size(), true);
}

void CGlVertexArrays::Draw(const Range* begin, const Range* end, bool stoppable) const
{
    if (m_xyz.empty() || begin == end)
        return;
    // Saves the client array state; a stop only ends the loop, so the matching pop still runs.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, m_xyz.data());
    if (m_colorSize > 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(m_colorSize, GL_UNSIGNED_BYTE, 0, m_colors.data());
    }
    if (m_normals) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, 0, m_normalArray.data());
    }
    for (const Range* range = begin; range != end && !(stoppable && IsTerminationRequested()); ++range) {
        if (range->count > 0)
            glDrawArrays(range->primitive, range->first, range->count);
    }
    glPopClientAttrib();
}

void CGlVertexArrays::DiscardBefore(std::size_t vertex)
{
    DiscardFront(m_xyz, 3 * vertex);
    DiscardFront(m_colors, static_cast<std::size_t>(m_colorSize) * vertex);
    DiscardFront(m_normalArray, m_normals ? 3 * vertex : 0);
}
