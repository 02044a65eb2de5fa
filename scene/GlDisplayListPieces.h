// A display list made in pieces, so that no frame has to compile a large
// drawing at once. The vertex arrays of the drawing are cut into pieces of a
// size that the driver stores with little waste (see the source), each
// filled up to that size: at the arrays' ranges, and inside a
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
//
// Lists stay within memory: once in each compile step (a CompilePending, or
// a list's Draw in a frame that compiles every piece), before its first piece
// compiles in that step, a list asks whether its missing pieces' lists fit in what the process
// can still take, less a reserve for the driver's frames. When they do not,
// or when the driver makes no list for a piece (no name, or out of memory
// while compiling it), the list stops compiling for good: its missing pieces
// draw from the arrays, which it keeps, in every frame, and it waits no more.
#pragma once

#include "GlDisplayList.h"
#include "GlVertexArrays.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CGlDisplayListPieces {
public:
    // Bytes a compiled list takes per vertex on the llvmpipe of Mesa 22.3, the
    // most of the layouts the scene draws. Measured with
    // bench/scene/ListCostMain.cpp (vesk_list_cost): 1M and 4M distinct
    // vertices of each layout compiled in pieces, the growth of VmSize, VmData
    // and VmRSS read once the arrays were gone: about 16 for points, 22 for
    // line strips, 33 for coloured lines and for triangles with normals, 66-68
    // for triangles with colours and normals; the resident peak while
    // compiling was at most 2 bytes a vertex above the growth.
    static constexpr std::uint64_t kListBytesPerVertex = 72;
    // Memory the lists leave to the driver for drawing frames: its bins of
    // primitives (scenes of up to 36 MiB, several in flight) and the copies of
    // the arrays drawn from memory. Measured with the same program, a frame
    // of 2M or 4M vertices from lists or from arrays raised the resident peak
    // by up to 70 MiB.
    static constexpr std::uint64_t kDriverFrameReserveBytes = std::uint64_t{256} << 20;

    CGlDisplayListPieces() = default;
    ~CGlDisplayListPieces() { Drop(); }
    CGlDisplayListPieces(const CGlDisplayListPieces&) = delete;
    CGlDisplayListPieces& operator=(const CGlDisplayListPieces&) = delete;

    // True when every piece is compiled in the living context.
    bool IsComplete() const;
    // True while the arrays are kept (from SetArrays until the last piece
    // is compiled, for good once the compiling stopped) and the context they
    // were cut in lives.
    bool HasArrays() const;
    // True while pieces wait to be compiled.
    bool IsWaiting() const;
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
    // The first call of the first missing piece.
    std::size_t FirstMissingCall() const;
    // Compiles the first missing piece; false, with the list out of the
    // queue, when it compiles none.
    bool CompileNext();
    // Compiles the calls [begin, end) into `list`; false, with no list, when
    // the driver makes none.
    bool CompilePiece(CGlDisplayList& list, std::size_t begin, std::size_t end) const;
    // True when the lists of the missing pieces fit in the room of this
    // compile step, which they then take; asked once a step.
    bool TakeRoomForMissingLists();
    // The missing pieces are drawn from the arrays from now on.
    void StopCompiling();
    // Draws the calls [begin, end) from the arrays, when they are kept;
    // `stoppable` as CGlVertexArrays::Draw.
    void DrawFromArrays(std::size_t begin, std::size_t end, bool stoppable) const;
    // Every piece compiled: the arrays go, and the list waits no more.
    void ReleaseArrays();
    // Out of the queue of lists that wait for pieces.
    void LeaveQueue();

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
    std::size_t m_compiled = 0;                    // pieces compiled, in order, in the cut's context
    // The compiling stopped (no room, or no list from the driver): the
    // arrays stay, out of the queue, and no piece is compiled until a new cut.
    bool m_stopped = false;
    unsigned m_roomStep = 0;  // the compile step that last gave room to the missing lists
};
