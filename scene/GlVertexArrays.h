// CGlVertexArrays: vertices gathered in drawing order and drawn with one
// glDrawArrays per range (OpenGL 1.1 client arrays). Inside glNewList the
// arrays are copied at compile time, so a list compiles from them far faster
// than from a call per vertex, and replays the same primitives.
//
// Positions always; a colour per vertex when made with a colour size (3: red,
// green, blue; 4: with alpha) and a normal per vertex when made with normals.
// Colour and normal are current values, as in immediate mode: each vertex
// takes the ones last set.
//
// Filling looks at the termination request (platform/TerminationRequest.h)
// every so often and, once it is made, throws CArraysBuildStopped: a frame
// that builds the arrays of a large object stops at once, and whoever asked
// for the arrays drops what was filled.
#pragma once

#include "core/QvVector3.h"
#include "platform/TerminationRequest.h"

#include <GL/gl.h>

#include <cstdint>
#include <vector>

// Thrown while arrays are filled once the program is asked to end.
struct CArraysBuildStopped {};

class CGlVertexArrays {
public:
    // One draw call: `count` vertices from `first` as `primitive`.
    struct Range {
        GLenum primitive;
        GLint first;
        GLsizei count;
    };

    // colorSize 0 (no colour array), 3 or 4.
    explicit CGlVertexArrays(int colorSize = 0, bool normals = false);

    // Room for `vertices` vertices, so that filling never copies the arrays.
    void Reserve(std::size_t vertices);
    // Starts a range of `primitive`: one draw call of its own.
    void BeginRange(GLenum primitive);
    // Appends a vertex with the current colour and normal; throws
    // CArraysBuildStopped once the program is asked to end.
    void Vertex(const TQvVector3f& p);
    // The colour (colorSize bytes) and normal of the vertices that follow.
    void SetColor(const std::uint8_t* color);
    void SetNormal(const TQvVector3f& n);
    // The last range, a GL_LINE_STRIP, becomes the GL_LINES pairs of its
    // segments (the same pixels), joined to the range before it when that one
    // is GL_LINES too: many short strips draw as one call.
    void LastStripToLines();

    // Bytes the arrays take a vertex, made with these arguments.
    static constexpr std::size_t VertexBytes(int colorSize, bool normals)
    {
        return sizeof(float) * (normals ? 6 : 3) + static_cast<std::size_t>(colorSize);
    }

    std::size_t VertexCount() const { return m_xyz.size() / 3; }
    std::size_t RangeCount() const { return m_ranges.size(); }
    // Bytes of the arrays' contents.
    std::size_t ByteSize() const
    {
        return (m_xyz.size() + m_normalArray.size()) * sizeof(float) + m_colors.size();
    }
    // Bytes a display list compiled from the arrays keeps per vertex under
    // Mesa: every attribute as floats, and an index.
    std::size_t ListVertexBytes() const
    {
        return sizeof(float) * (3 + static_cast<std::size_t>(m_colorSize) + (m_normals ? 3 : 0)) + sizeof(GLuint);
    }
    const std::vector<Range>& Ranges() const { return m_ranges; }
    // Draws every range in order; the client array state is left as found.
    // Stops between two calls once the program is asked to end.
    void Draw() const;
    // Draws the given calls (ranges or parts of them) in order, the same way;
    // with `stoppable` it stops between two calls once the program is asked
    // to end (a frame of a large object makes millions of them), which a list
    // being compiled must not.
    void Draw(const Range* begin, const Range* end, bool stoppable) const;
    // Gives the memory of the vertices before `vertex` back to the system
    // (whole pages only), for a caller that never draws them again: they
    // read as zeros afterwards.
    void DiscardBefore(std::size_t vertex);

private:
    // Appends a copy of vertex `i` with its colour and normal.
    void CopyVertex(std::size_t i);

    int m_colorSize;
    bool m_normals;
    std::vector<float> m_xyz;             // 3 per vertex
    std::vector<std::uint8_t> m_colors;   // m_colorSize per vertex; empty without colours
    std::vector<float> m_normalArray;     // 3 per vertex; empty without normals
    std::vector<Range> m_ranges;          // contiguous, in drawing order
    std::uint8_t m_color[4] = {0, 0, 0, 255};
    float m_normal[3] = {0.0f, 0.0f, 1.0f};
    CTerminationPoll m_poll;  // counts the appended vertices
};
