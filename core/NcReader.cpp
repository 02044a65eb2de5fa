#include "core/NcReader.h"

#include "core/NcNumber.h"
#include "platform/LargeMemory.h"
#include "platform/LoadBudget.h"
#include "platform/MemoryBudget.h"
#include "platform/RegularFile.h"

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// The longest piece of a line the Windows reader takes at once (fgets into
// 260 bytes): a longer line is several pieces, blocks and codes.
constexpr std::size_t kPieceSize = 259;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// ---------------------------------------------------------------- words

// Byte classes of the word scanner.
enum ByteClass : unsigned char {
    BC_OTHER = 0,    // continues a word; outside a word, skipped
    BC_LETTER = 1,   // 'A' to 'Z': ends the word before it and begins one
    BC_SPACE = 2,    // TAB, space, backslash: end a word
    BC_COMMENT = 3,  // '(' and ';': end the word and the block
};

struct ByteClassTable {
    ByteClass of[256] = {};
    constexpr ByteClassTable()
    {
        for (int c = 'A'; c <= 'Z'; ++c)
            of[c] = BC_LETTER;
        of[static_cast<unsigned char>('\t')] = BC_SPACE;
        of[static_cast<unsigned char>(' ')] = BC_SPACE;
        of[static_cast<unsigned char>('\\')] = BC_SPACE;
        of[static_cast<unsigned char>('(')] = BC_COMMENT;
        of[static_cast<unsigned char>(';')] = BC_COMMENT;
    }
};

constexpr ByteClassTable kByteClasses;

ByteClass ClassOf(char c)
{
    return kByteClasses.of[static_cast<unsigned char>(c)];
}

// What one block changes; the references are the caller's modal state.
struct BlockState {
    std::uint32_t& modalFlags;
    std::uint32_t& wordFlags;
    TQvVector3f& position;
    TQvVector3f& ijk;
    float& feed;
    float leastInputIncrement;
};

struct GWord {
    std::string_view text;
    std::uint32_t flag;
    std::uint32_t group;
};

// The G words that change the modal state, compared as exact texts: any
// other G word (G04, G1.0, G001 ...) is ignored.
constexpr GWord kGWords[] = {
    {"0", NCM_G00, NCM_MOTION},  {"00", NCM_G00, NCM_MOTION},  {"1", NCM_G01, NCM_MOTION},
    {"01", NCM_G01, NCM_MOTION}, {"2", NCM_G02, NCM_MOTION},   {"02", NCM_G02, NCM_MOTION},
    {"3", NCM_G03, NCM_MOTION},  {"03", NCM_G03, NCM_MOTION},  {"17", NCM_G17, NCM_PLANE},
    {"18", NCM_G18, NCM_PLANE},  {"19", NCM_G19, NCM_PLANE},   {"90", NCM_G90, NCM_DISTANCE},
    {"91", NCM_G91, NCM_DISTANCE},
};

void ApplyGWord(std::string_view text, std::uint32_t& modalFlags)
{
    for (const GWord& g : kGWords) {
        if (g.text == text) {
            modalFlags = (modalFlags & ~g.group) | g.flag;
            return;
        }
    }
}

// A value that is not finite as a float (inf, nan, an overflow) reads as 0,
// so that no code stores one.
float FiniteOrZero(double value)
{
    const float narrowed = static_cast<float>(value);
    return std::isfinite(narrowed) ? narrowed : 0.0f;
}

// X, Y, Z, I, J, K: a text without a decimal point counts in least input
// increments.
float CoordinateValue(std::string_view text, float leastInputIncrement)
{
    double value = ReadNcNumber(text.data(), text.data() + text.size());
    if (text.find('.') == std::string_view::npos)
        value *= leastInputIncrement;
    return FiniteOrZero(value);
}

void ApplyCoordinate(float& axis, float value, bool incremental)
{
    if (!incremental) {
        axis = value;
        return;
    }
    // An incremental sum that overflows keeps the previous position.
    const float sum = axis + value;
    if (std::isfinite(sum))
        axis = sum;
}

void ApplyWord(char letter, std::string_view text, BlockState& s)
{
    const bool incremental = (s.modalFlags & NCM_G91) != 0;
    switch (letter) {
    case 'G':
        ApplyGWord(text, s.modalFlags);
        return;
    case 'F':
        s.feed = FiniteOrZero(ReadNcNumber(text.data(), text.data() + text.size()));
        s.wordFlags |= NCW_F;
        return;
    case 'X':
    case 'Y':
    case 'Z': {
        const int axis = letter - 'X';
        ApplyCoordinate(NcAxis(s.position, axis), CoordinateValue(text, s.leastInputIncrement), incremental);
        s.wordFlags |= NCW_X << axis;
        return;
    }
    case 'I':
    case 'J':
    case 'K': {
        const int axis = letter - 'I';
        NcAxis(s.ijk, axis) = CoordinateValue(text, s.leastInputIncrement);
        s.wordFlags |= NCW_I << axis;
        return;
    }
    default:
        return;
    }
}

// Applies the words of the block [p, end) (which holds no NUL) in order.
void ParseBlock(const char* p, const char* end, BlockState& s)
{
    s.wordFlags = 0;
    while (p < end) {
        const ByteClass kind = ClassOf(*p);
        if (kind == BC_COMMENT)
            return;
        if (kind != BC_LETTER) {
            ++p;
            continue;
        }
        const char letter = *p;
        const char* text = ++p;
        while (p < end && ClassOf(*p) == BC_OTHER)
            ++p;
        ApplyWord(letter, std::string_view(text, static_cast<std::size_t>(p - text)), s);
    }
}

// ---------------------------------------------------------------- pieces

// Cuts a file held in memory into the pieces the Windows text-mode reader
// returns: a CR LF pair reads as LF, a piece ends after its LF or at 259
// bytes, so a line of exactly 259 bytes is followed by an empty piece.
class NcPieces {
public:
    NcPieces(const char* begin, const char* end) : m_next(begin), m_end(end) {}

    // The next piece without its LF; false when nothing is left.
    bool Next(const char*& data, std::size_t& length)
    {
        if (m_cursor == m_lineEnd && !m_lfPending) {
            if (m_next == m_end)
                return false;
            StartLine();
        }
        data = m_cursor;
        const std::size_t left = static_cast<std::size_t>(m_lineEnd - m_cursor);
        length = left < kPieceSize ? left : kPieceSize;
        m_cursor += length;
        if (length < kPieceSize) {
            // The piece ends at its LF, or at the end of the file.
            m_endSeen = !m_lfPending;
            m_lfPending = false;
        }
        return true;
    }

    // Whether reading the last piece ran into the end of the file (feof).
    bool EndSeen() const { return m_endSeen; }

private:
    void StartLine()
    {
        const char* lf = static_cast<const char*>(std::memchr(m_next, '\n', static_cast<std::size_t>(m_end - m_next)));
        m_cursor = m_next;
        m_lfPending = lf != nullptr;
        m_lineEnd = lf ? lf : m_end;
        if (lf && lf > m_next && lf[-1] == '\r')
            --m_lineEnd;
        m_next = lf ? lf + 1 : m_end;
    }

    // Current line: [m_cursor, m_lineEnd) still to deliver, then its LF when
    // m_lfPending; the next line starts at m_next.
    const char* m_cursor = nullptr;
    const char* m_lineEnd = nullptr;
    bool m_lfPending = false;
    const char* m_next;
    const char* m_end;
    bool m_endSeen = false;
};

// The pieces of one line of `length` bytes without its line end: a line
// ended by LF gives a piece per full 259 bytes and one more (empty when the
// length is a multiple of 259); the last line of a file without LF gives
// ceil(length / 259).
std::size_t PiecesOfLine(std::size_t length, bool endedByLf)
{
    return endedByLf ? length / kPieceSize + 1 : (length + kPieceSize - 1) / kPieceSize;
}

// Counts what NcPieces would deliver, scanning for LF sixteen bytes at a
// time: almost every line is one piece, and only a line of 259 bytes or
// more needs its length looked at.
class PieceCounter {
public:
    explicit PieceCounter(const char* begin) : m_lineStart(begin) {}

    void Lf(const char* lf)
    {
        const std::size_t length = static_cast<std::size_t>(lf - m_lineStart);
        if (length < kPieceSize)
            ++m_count;
        else
            m_count += PiecesOfLine(length - (lf[-1] == '\r'), true);
        m_lineStart = lf + 1;
    }

    std::size_t Finish(const char* end) const
    {
        return m_count + PiecesOfLine(static_cast<std::size_t>(end - m_lineStart), false);
    }

private:
    const char* m_lineStart;
    std::size_t m_count = 0;
};

std::size_t CountPieces(const char* begin, const char* end)
{
    PieceCounter counter(begin);
    const char* p = begin;
#ifdef __SSE2__
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf)));
        for (; mask; mask &= mask - 1)
            counter.Lf(p + std::countr_zero(mask));
    }
#endif
    for (; p < end; ++p)
        if (*p == '\n')
            counter.Lf(p);
    return counter.Finish(end);
}

// ---------------------------------------------------------------- file

// The rest of a file in memory. A large file of known size goes into one
// mapping in huge pages (NcCodeArena.h says why); anything else grows on the
// heap.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() { Release(); }

    // False on a read error; throws std::bad_alloc when the memory (or the
    // load's budget) is not there.
    bool ReadRest(std::FILE* file)
    {
        std::size_t capacity = 1 << 16;
        struct stat info;
        const long offset = std::ftell(file);
        if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && offset >= 0 && info.st_size > offset)
            capacity = static_cast<std::size_t>(info.st_size - offset) + 1;
        Allocate(capacity);
        for (;;) {
            m_size += std::fread(m_data + m_size, 1, m_capacity - m_size, file);
            if (m_size < m_capacity)
                return !std::ferror(file);
            Grow();
        }
    }

    const char* begin() const { return m_data; }
    const char* end() const { return m_data + m_size; }

private:
    void Allocate(std::size_t capacity)
    {
        TakeFromLoadBudget(capacity);
        if (capacity >= kHugePageWorthBytes) {
            const std::size_t mapped = (capacity + 4095) & ~std::size_t(4095);
            m_data = static_cast<char*>(MapLargeBlock(mapped, kHugePageBytes));
            if (m_data) {
                m_capacity = mapped;
                m_mapped = true;
                return;
            }
        }
        m_data = static_cast<char*>(std::malloc(capacity));
        if (!m_data)
            throw std::bad_alloc();
        m_capacity = capacity;
    }

    // Doubles the room on the heap (the file grew while it was read, or its
    // size was not known).
    void Grow()
    {
        if (m_capacity > static_cast<std::size_t>(-1) / 2)
            throw std::bad_alloc();
        TakeFromLoadBudget(m_capacity);
        char* grown = static_cast<char*>(m_mapped ? std::malloc(2 * m_capacity) : std::realloc(m_data, 2 * m_capacity));
        if (!grown)
            throw std::bad_alloc();
        if (m_mapped) {
            std::memcpy(grown, m_data, m_size);
            UnmapLargeBlock(m_data, m_capacity);
            m_mapped = false;
        }
        m_data = grown;
        m_capacity *= 2;
    }

    void Release()
    {
        if (m_mapped)
            UnmapLargeBlock(m_data, m_capacity);
        else
            std::free(m_data);
        m_data = nullptr;
    }

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_mapped = false;
};

// ---------------------------------------------------------------- codes

bool IsFinite(const TQvVector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The state carried from block to block while a program is read.
struct ReadState {
    CQvNcCodePtrArray& array;
    float rapidFeedrate;
    float arcPrecision;
    float leastInputIncrement;
    std::uint32_t modalFlags = 0;
    TQvVector3f position;
    float feed = 0.0f;
};

CQvNcCode* MakeArc(const ReadState& r, std::string_view text, std::uint32_t wordFlags, const TQvVector3f& start,
                   const TQvVector3f& ijk)
{
    TQvVector3f centre = start + ijk;
    float radius = ijk.Length();
    if (!IsFinite(centre) || !std::isfinite(radius)) {
        // Offsets so large that the centre or the radius would overflow are
        // read as none, as for an arc given by R: no code stores inf.
        centre = start;
        radius = 0.0f;
    }
    const int direction = (r.modalFlags & NCM_G02) ? 1 : 2;
    const double startAngle = CalcArcAngle(centre, start, r.modalFlags);
    const NcPlaneAxes axes = GetNcPlaneAxes(r.modalFlags);
    double sweep;
    if (NcAxis(r.position, axes.first) == NcAxis(start, axes.first) &&
        NcAxis(r.position, axes.second) == NcAxis(start, axes.second))
        sweep = direction == 1 ? kTwoPi : -kTwoPi;
    else
        sweep = CalcSweepAngle(direction, startAngle, CalcArcAngle(centre, r.position, r.modalFlags));
    return CQvNcCode::NewWithText<CQvNcCodeArc>(text, r.modalFlags, wordFlags, r.feed, r.position, centre,
                                                radius, static_cast<float>(startAngle),
                                                static_cast<float>(sweep), r.arcPrecision);
}

CQvNcCode* MakeLine(const ReadState& r, std::string_view text, std::uint32_t wordFlags, float feed)
{
    return CQvNcCode::NewWithText<CQvNcCodeLine>(text, r.modalFlags, wordFlags, feed, r.position);
}

// The code of a block with coordinate or centre words: the motion bit decides.
CQvNcCode* MakeMove(ReadState& r, std::string_view text, std::uint32_t wordFlags, const TQvVector3f& start,
                    const TQvVector3f& ijk)
{
    if (r.modalFlags & NCM_G00)
        return MakeLine(r, text, wordFlags, r.rapidFeedrate);
    if (r.modalFlags & NCM_G01)
        return MakeLine(r, text, wordFlags, r.feed);
    if (r.modalFlags & (NCM_G02 | NCM_G03))
        return MakeArc(r, text, wordFlags, start, ijk);
    // A move before any motion word is rapid, and rapid stays in force.
    r.modalFlags |= NCM_G00;
    return MakeLine(r, text, wordFlags, 0.0f);
}

CQvNcCode* MakeCode(ReadState& r, std::string_view block)
{
    if (block.empty())
        return CQvNcCode::NewWithText<CQvNcCode>(block, r.modalFlags, 0u, 0.0f, r.position);
    const TQvVector3f start = r.position;
    TQvVector3f ijk;
    std::uint32_t wordFlags = 0;
    BlockState s{r.modalFlags, wordFlags, r.position, ijk, r.feed, r.leastInputIncrement};
    ParseBlock(block.data(), block.data() + block.size(), s);
    if (!(wordFlags & NCW_COORDINATES))
        return CQvNcCode::NewWithText<CQvNcCode>(block, r.modalFlags, wordFlags, 0.0f, r.position);
    return MakeMove(r, block, wordFlags, start, ijk);
}

// The block of a piece: up to its first CR or NUL.
std::string_view BlockOf(const char* data, std::size_t length)
{
    length = strnlen(data, length);
    const void* cr = std::memchr(data, '\r', length);
    return {data, cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : length};
}

void AppendPiece(ReadState& r, const char* data, std::size_t length)
{
    std::unique_ptr<CQvNcCode> code(MakeCode(r, BlockOf(data, length)));
    r.array.push_back(code.get());
    code.release();
}

int ReadPieces(const char* begin, const char* end, CQvNcCodePtrArray& array, ProgressCallbackProc progress)
{
    const std::size_t total = CountPieces(begin, end);
    if (total == 0)
        return NC_READ_ERROR;
    TakeFromLoadBudget(std::uint64_t{total} * sizeof(CQvNcCode*));
    array.reserve(total);
    AdviseHugePages(array.data(), array.capacity() * sizeof(CQvNcCode*));
    // The codes with their texts, and the arcs' points, are placed in the
    // load's arena: about an object and a terminator for every piece, and
    // the text. A program that would not fill a chunk stays on the heap.
    const std::size_t expected = static_cast<std::size_t>(end - begin) + total * (sizeof(CQvNcCodeLine) + 8);
    std::optional<NcCodeArena> arena;
    if (expected >= kNcArenaChunkBytes)
        arena.emplace(expected);
    NcCodeArena::Scope scope(arena ? &*arena : nullptr);
    ReadState r{array, array.RapidFeedrate, array.ArcPrecision, array.LeastInputIncrement,
                0, array.MachiningStartPoint, 0.0f};
    NcPieces pieces(begin, end);
    // As the Windows loop: report, then read, until the end of the file is
    // seen; a file ending in LF gets a last report (total, total).
    for (std::size_t counter = 0; !pieces.EndSeen(); ++counter) {
        if (progress && progress(static_cast<int>(counter), static_cast<int>(total)) == 0)
            return NC_READ_CANCELLED;
        const char* data;
        std::size_t length;
        if (!pieces.Next(data, length))
            break;
        AppendPiece(r, data, length);
    }
    return NC_READ_LOADED;
}

}  // namespace

bool ParseNcBlock(const char* block, std::uint32_t& modalFlags, std::uint32_t& wordFlags, TQvVector3f& position,
                  TQvVector3f& ijk, float& feed, float leastInputIncrement)
{
    if (!block)
        return false;
    BlockState s{modalFlags, wordFlags, position, ijk, feed, leastInputIncrement};
    ParseBlock(block, block + std::strlen(block), s);
    return true;
}

double CalcArcAngle(const TQvVector3f& centre, const TQvVector3f& point, std::uint32_t modalFlags)
{
    const TQvVector3f d = point - centre;
    const NcPlaneAxes axes = GetNcPlaneAxes(modalFlags);
    double first = NcAxis(d, axes.first);
    double second = NcAxis(d, axes.second);
    if (!std::isfinite(first) || !std::isfinite(second)) {
        // The float difference of two huge coordinates overflowed.
        first = double(NcAxis(point, axes.first)) - NcAxis(centre, axes.first);
        second = double(NcAxis(point, axes.second)) - NcAxis(centre, axes.second);
    }
    if (first == 0.0 && second == 0.0)
        return 0.0;
    // Clamped in every plane: rounding can push the ratio past 1.
    double ratio = second / std::sqrt(first * first + second * second);
    ratio = ratio > 1.0 ? 1.0 : ratio < -1.0 ? -1.0 : ratio;
    const double angle = std::acos(ratio);
    return first < 0.0 ? -angle : angle;
}

double CalcSweepAngle(int direction, double startAngle, double endAngle)
{
    double sweep = endAngle - startAngle;
    if (direction == 1)
        return sweep < 0.0 ? sweep + kTwoPi : sweep;
    if (direction == 2)
        return sweep > 0.0 ? sweep - kTwoPi : sweep;
    return 0.0;
}

int ReadNcProgram(std::FILE* file, CQvNcCodePtrArray* array, ProgressCallbackProc progress)
{
    if (!file || !array)
        return NC_READ_ERROR;
    array->Clear();
    int result;
    try {
        // Everything the load places is counted against what the machine
        // can give now; a load that would take more fails as one that runs
        // out of memory.
        LoadBudget budget(FileLoadBudgetBytes());
        LoadBudget::Scope budgetScope(&budget);
        FileBytes bytes;
        if (!bytes.ReadRest(file))
            return NC_READ_ERROR;
        result = ReadPieces(bytes.begin(), bytes.end(), *array, progress);
    } catch (const std::bad_alloc&) {
        result = NC_READ_ERROR;
    } catch (const std::length_error&) {
        result = NC_READ_ERROR;
    }
    if (result != NC_READ_LOADED)
        array->Clear();
    return result;
}

int LoadNcFile(const char* path, CQvNcCodePtrArray* array, ProgressCallbackProc progress)
{
    if (!array)
        return NC_READ_ERROR;
    array->Clear();
    if (!path)
        return NC_READ_ERROR;
    // A FIFO or a device is refused, never waited on.
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return NC_READ_ERROR;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        return NC_READ_ERROR;
    }
    int result = ReadNcProgram(file, array, progress);
    std::fclose(file);
    if (result == NC_READ_LOADED && array->empty())
        result = NC_READ_ERROR;
    if (result != NC_READ_LOADED)
        array->Clear();
    return result;
}
