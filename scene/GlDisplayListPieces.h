// A display list made in pieces, so that no frame has to compile a large
// drawing at once. The vertex arrays of the drawing are cut into pieces of a
// size that the driver stores without gaps (a share of its blocks; see the
// source), each filled up to that size: at the arrays' ranges, and inside a
// range only where one primitive ends and the next begins (a line strip goes
// on from the vertex where its piece before ended). Every piece becomes a
// list of its own. The pieces are drawn in the arrays' order, each through its
// list once that is compiled and from the arrays until then, so a frame shows
// the same pixels however much is compiled. A piece relies on no state that
// the piece before leaves: the arrays carry colours and normals per vertex.
//
// A frame that defers compiling (CGlDisplayList) compiles no piece: the view
// compiles them between its frames, a few at a time (CompilePending), so that
// the window answers input meanwhile. Any other frame compiles every missing
// piece. The arrays are kept until the last piece is compiled, though the
// pages of the vertices that only compiled pieces draw go back to the system
// as the compiling goes on; Drop forgets the pieces and the arrays together,
// so a drop in the middle of the compiling cancels the rest. Arrays cut in a
// context that has gone since are of no use (their pieces have to be drawn
// again, and part of them may be gone): they count as none.
#pragma once

#include "GlDisplayList.h"
#include "GlVertexArrays.h"

#include <cstddef>
#include <memory>
#include <vector>

class CGlDisplayListPieces {
public:
    CGlDisplayListPieces() = default;
    ~CGlDisplayListPieces() { Drop(); }
    CGlDisplayListPieces(const CGlDisplayListPieces&) = delete;
    CGlDisplayListPieces& operator=(const CGlDisplayListPieces&) = delete;

    // True when every piece is compiled in the living context.
    bool IsComplete() const;
    // True while the arrays are kept (from SetArrays until the last piece
    // is compiled) and the context they were cut in lives.
    bool HasArrays() const;
    // The first piece's list name; 0 while it is not compiled.
    GLuint Name() const;
    std::size_t PieceCount() const { return m_pieceEnds.size(); }
    std::size_t CompiledCount() const;

    // Drops the pieces there were, then cuts `arrays` into new ones, none
    // compiled yet.
    void SetArrays(CGlVertexArrays arrays);
    // Draws every piece in order; outside a frame that defers compiling,
    // every missing piece is compiled first.
    void Draw();
    // Queues every piece's list for deletion and forgets the arrays.
    void Drop();

    // With the view's context current: compiles missing pieces of the lists
    // that wait for them, in the order the lists were cut, up to `pieces` of
    // them and no more once `seconds` have gone by; true when some are left.
    static bool CompilePending(unsigned pieces, double seconds = 1e9);
    // True when a list waits for pieces to be compiled.
    static bool IsAnyPending();
    // A view's step of CompilePending: as many pieces as fit in a few
    // hundredths of a second.
    static bool CompileStep();

    // The largest piece in vertices, for tests and measurements; 0 (the
    // default) sizes the pieces for the driver's storage. Only a range of a
    // kind other than points, lines, line strips and triangles, which is
    // never cut, can make a longer one. Applies to the pieces cut after it is
    // set.
    static std::size_t PieceVertices();
    static void SetPieceVertices(std::size_t vertices);

private:
    // Cuts the arrays' ranges into m_calls and m_pieceEnds.
    void Cut();
    // Compiles the first missing piece; false when none is missing.
    bool CompileNext();
    // Draws the calls [begin, end) from the arrays, when they are kept.
    void DrawFromArrays(std::size_t begin, std::size_t end) const;
    // Every piece compiled: the arrays go, and the list waits no more.
    void ReleaseArrays();

    std::unique_ptr<CGlVertexArrays> m_arrays;  // null once every piece is compiled
    // Context generation of the cut and of every piece's list. The pieces are
    // compiled in order, and the vertices before the first missing piece's
    // may be discarded.
    unsigned m_generation = 0;
    // The arrays' ranges cut at the piece borders, in drawing order; piece k
    // draws the calls from m_pieceEnds[k - 1] (0 for the first) to
    // m_pieceEnds[k]. Emptied with the arrays.
    std::vector<CGlVertexArrays::Range> m_calls;
    std::vector<std::size_t> m_pieceEnds;          // ascending; at least one piece once cut
    std::unique_ptr<CGlDisplayList[]> m_lists;     // one per piece
    std::size_t m_compiled = 0;                    // pieces compiled, in order, since the cut
};
