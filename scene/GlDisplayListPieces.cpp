#include "GlDisplayListPieces.h"

#include <algorithm>
#include <chrono>
#include <optional>

namespace {

using Range = CGlVertexArrays::Range;

// The driver (llvmpipe of Mesa 22.3) grows a list's vertex store in steps
// and keeps the whole of its last step: measured with vesk_piece_sweep, 300
// lists of N coloured line vertices (28 bytes each) took 118 KiB a list for
// N = 4,096 (112 KiB of vertices), 260 KiB for 8,192 (224 KiB) and for 9,300
// (254 KiB), 520 KiB for 16,384 (448 KiB) and for 18,700 (511 KiB), while
// lists of more than 8,192 vertices compiled 2.5 to 3 times slower a vertex.
// Pieces of 112 KiB keep within 6 % of their vertices and compile fastest;
// with pieces of 16,384 the lists of the 1M-line program took 17 % more than
// one list.
constexpr std::size_t kPieceBytes = 112u << 10;
// Triangles draw fast a vertex on this driver, so that its cost a list shows
// in their frames: in pieces of 112 KiB the 1M-triangle torus drew a quarter
// slower than from one list. They keep pieces of 448 KiB (16,384 vertices
// with normals), whose lists for that torus took less than one list (371
// against 384 MiB resident).
constexpr std::size_t kTrianglePieceBytes = 448u << 10;

// The largest piece in vertices; 0: by the bytes above.
std::size_t g_pieceVertices = 0;

// The compile step going on (CompilePending, or a frame that compiles every
// piece): each list asks for room for its missing lists once in a step.
unsigned g_step = 0;
// What lists may still take in this step: read at the step's first question,
// less what it has granted since.
std::optional<std::uint64_t> g_stepRoom;

void BeginCompileStep()
{
    ++g_step;
    g_stepRoom.reset();
}

std::uint64_t& StepRoom()
{
    if (!g_stepRoom) {
        const std::uint64_t available = CGlDisplayList::AvailableBytes();
        const std::uint64_t reserve = CGlDisplayListPieces::kDriverFrameReserveBytes;
        g_stepRoom = available > reserve ? available - reserve : 0;
    }
    return *g_stepRoom;
}

// Clears the error flags of the context and tells whether one was `error`.
// Bounded: a lost context may answer with an error for ever.
bool TakeGlErrors(GLenum error)
{
    bool seen = false;
    for (int k = 0; k < 8; ++k) {
        const GLenum flagged = glGetError();
        if (flagged == GL_NO_ERROR)
            break;
        seen = seen || flagged == error;
    }
    return seen;
}

// The lists that keep their arrays (some pieces missing), in the order they
// were cut.
std::vector<CGlDisplayListPieces*>& PendingLists()
{
    static std::vector<CGlDisplayListPieces*> lists;
    return lists;
}

// The vertices of one primitive where a range may be cut after any whole
// number of them; 0 where it is never cut.
std::size_t CutUnit(GLenum primitive)
{
    switch (primitive) {
    case GL_POINTS:
    case GL_LINE_STRIP:
        return 1;
    case GL_LINES:
        return 2;
    case GL_TRIANGLES:
        return 3;
    default:
        return 0;
    }
}

// A strip's part needs a segment; the other kinds at least a primitive.
std::size_t LeastPart(GLenum primitive)
{
    return primitive == GL_LINE_STRIP ? 2 : CutUnit(primitive);
}

// The vertices of the longest first part of `range` that fits in `room`
// vertices, cut where a primitive ends; 0 when none does.
std::size_t PartThatFits(const Range& range, std::size_t room)
{
    const std::size_t unit = CutUnit(range.primitive);
    if (unit == 0)
        return 0;
    const std::size_t part = std::min(static_cast<std::size_t>(range.count), room - room % unit);
    return part >= LeastPart(range.primitive) ? part : 0;
}

// What a piece takes of `range` when even its first part does not fit: the
// whole range of a kind that is never cut, otherwise one primitive.
std::size_t SmallestPart(const Range& range)
{
    const std::size_t count = static_cast<std::size_t>(range.count);
    return CutUnit(range.primitive) == 0 ? count : std::min(count, LeastPart(range.primitive));
}

std::size_t PieceVerticesOf(const CGlVertexArrays& arrays)
{
    if (g_pieceVertices > 0)
        return g_pieceVertices;
    const std::vector<Range>& ranges = arrays.Ranges();
    const bool triangles = std::any_of(ranges.begin(), ranges.end(),
                                       [](const Range& range) { return range.primitive == GL_TRIANGLES; });
    return std::max<std::size_t>((triangles ? kTrianglePieceBytes : kPieceBytes) / arrays.ListVertexBytes(), 1);
}

}  // namespace

std::size_t CGlDisplayListPieces::PieceVertices()
{
    return g_pieceVertices;
}

void CGlDisplayListPieces::SetPieceVertices(std::size_t vertices)
{
    g_pieceVertices = vertices;
}

bool CGlDisplayListPieces::HasArrays() const
{
    return m_arrays && m_generation == CGlDisplayList::ContextGeneration();
}

bool CGlDisplayListPieces::IsWaiting() const
{
    return HasArrays() && !m_stopped;
}

bool CGlDisplayListPieces::IsComplete() const
{
    return !m_pieceEnds.empty() && CompiledCount() == m_pieceEnds.size();
}

GLuint CGlDisplayListPieces::Name() const
{
    return m_pieceEnds.empty() ? 0 : m_lists[0].Name();
}

std::size_t CGlDisplayListPieces::CompiledCount() const
{
    // The lists of a context that went are gone with it.
    return m_generation == CGlDisplayList::ContextGeneration() ? m_compiled : 0;
}

std::size_t CGlDisplayListPieces::FirstMissingCall() const
{
    return m_compiled == 0 ? 0 : m_pieceEnds[m_compiled - 1];
}

void CGlDisplayListPieces::SetArrays(CGlVertexArrays arrays)
{
    Drop();
    m_arrays = std::make_unique<CGlVertexArrays>(std::move(arrays));
    m_generation = CGlDisplayList::ContextGeneration();
    Cut();
    m_lists = std::make_unique<CGlDisplayList[]>(m_pieceEnds.size());
    PendingLists().push_back(this);
}

void CGlDisplayListPieces::Cut()
{
    const std::size_t limit = PieceVerticesOf(*m_arrays);
    std::size_t filled = 0;  // vertices in the piece being made, at most limit
    const auto closePiece = [&] {
        m_pieceEnds.push_back(m_calls.size());
        filled = 0;
    };
    for (Range rest : m_arrays->Ranges()) {
        while (rest.count > 0) {
            const std::size_t count = static_cast<std::size_t>(rest.count);
            if (filled + count <= limit) {
                m_calls.push_back(rest);
                filled += count;
                break;
            }
            // A range that does not fit fills the piece up to its end; one
            // that cannot be cut so starts the next piece.
            std::size_t taken = PartThatFits(rest, limit - filled);
            if (taken == 0 && filled > 0) {
                closePiece();
                continue;
            }
            if (taken == 0)
                taken = SmallestPart(rest);
            m_calls.push_back({rest.primitive, rest.first, static_cast<GLsizei>(taken)});
            closePiece();
            // A strip goes on from the last vertex of the part before.
            const std::size_t step = rest.primitive == GL_LINE_STRIP && taken < count ? taken - 1 : taken;
            rest.first += static_cast<GLint>(step);
            rest.count -= static_cast<GLsizei>(step);
        }
    }
    if (filled > 0 || m_pieceEnds.empty())
        closePiece();
}

void CGlDisplayListPieces::DrawFromArrays(std::size_t begin, std::size_t end, bool stoppable) const
{
    if (HasArrays() && begin < end)
        m_arrays->Draw(m_calls.data() + begin, m_calls.data() + end, stoppable);
}

bool CGlDisplayListPieces::CompileNext()
{
    // The arrays of a list that stopped compiling still draw.
    if (m_stopped)
        return false;
    // Arrays cut in a context that went are of no use. A list compiled
    // whole has let go of its arrays already: every frame comes here.
    if (!HasArrays() || m_compiled == m_pieceEnds.size()) {
        if (m_arrays)
            ReleaseArrays();
        return false;
    }
    if (!TakeRoomForMissingLists()) {
        StopCompiling();
        return false;
    }
    const std::size_t begin = FirstMissingCall();
    const std::size_t end = m_pieceEnds[m_compiled];
    if (!CompilePiece(m_lists[m_compiled], begin, end)) {
        StopCompiling();
        return false;
    }
    if (++m_compiled == m_pieceEnds.size())
        ReleaseArrays();
    else
        m_arrays->DiscardBefore(static_cast<std::size_t>(m_calls[end].first));
    return true;
}

bool CGlDisplayListPieces::CompilePiece(CGlDisplayList& list, std::size_t begin, std::size_t end) const
{
    const GLuint name = list.Generate();
    if (name == 0)
        return false;
    TakeGlErrors(GL_NO_ERROR);
    glNewList(name, GL_COMPILE);
    DrawFromArrays(begin, end, false);
    glEndList();
    if (!TakeGlErrors(GL_OUT_OF_MEMORY))
        return true;
    list.Drop();
    return false;
}

bool CGlDisplayListPieces::TakeRoomForMissingLists()
{
    if (m_roomStep == g_step)
        return true;
    m_roomStep = g_step;
    const std::size_t begin = FirstMissingCall();
    std::uint64_t vertices = 0;
    for (std::size_t call = begin; call < m_calls.size(); ++call)
        vertices += static_cast<std::uint64_t>(m_calls[call].count);
    std::uint64_t& room = StepRoom();
    if (vertices > room / kListBytesPerVertex)
        return false;
    room -= vertices * kListBytesPerVertex;
    return true;
}

void CGlDisplayListPieces::StopCompiling()
{
    m_stopped = true;
    LeaveQueue();
}

void CGlDisplayListPieces::Draw()
{
    if (!CGlDisplayList::IsDeferringFrame()) {
        BeginCompileStep();
        while (CompileNext()) {
        }
    }
    // Pieces drawn from the arrays one after the other go in one call.
    std::size_t direct = 0;  // first call of the run drawn from the arrays
    std::size_t begin = 0;
    for (std::size_t k = 0; k < m_pieceEnds.size(); ++k) {
        const std::size_t end = m_pieceEnds[k];
        if (m_lists[k].Exists()) {
            DrawFromArrays(direct, begin, true);
            glCallList(m_lists[k].Name());
            direct = end;
        }
        begin = end;
    }
    DrawFromArrays(direct, begin, true);
}

void CGlDisplayListPieces::ReleaseArrays()
{
    m_arrays.reset();
    m_calls = {};
    LeaveQueue();
}

void CGlDisplayListPieces::LeaveQueue()
{
    std::vector<CGlDisplayListPieces*>& pending = PendingLists();
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
}

void CGlDisplayListPieces::Drop()
{
    for (std::size_t k = 0; k < m_pieceEnds.size(); ++k)
        m_lists[k].Drop();
    m_lists.reset();
    m_pieceEnds.clear();
    m_compiled = 0;
    m_stopped = false;
    m_roomStep = 0;
    ReleaseArrays();
}

bool CGlDisplayListPieces::CompilePending(unsigned pieces, double seconds)
{
    std::vector<CGlDisplayListPieces*>& pending = PendingLists();
    const auto start = std::chrono::steady_clock::now();
    const auto inTime = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds;
    };
    BeginCompileStep();
    for (unsigned done = 0; done < pieces && !pending.empty() && inTime();) {
        // A list that compiles nothing more has left the queue.
        if (pending.front()->CompileNext())
            ++done;
    }
    return !pending.empty();
}

bool CGlDisplayListPieces::CompileStep()
{
    return CompilePending(64, 0.04);
}

bool CGlDisplayListPieces::IsAnyPending()
{
    return !PendingLists().empty();
}
