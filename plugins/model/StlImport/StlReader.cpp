#include "StlReader.h"

#include "plugins/model/common/LineReader.h"
#include "plugins/model/common/LittleEndian.h"
#include "plugins/model/common/Progress.h"
#include "plugins/model/common/TextScan.h"
#include "plugins/model/common/Utf8Cut.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr std::size_t kHeaderBytes = 80;
constexpr std::size_t kRecordBytes = 50;
// Facets whose 3 vertices each still have an int32 index.
constexpr std::uint64_t kMaxFacets = std::numeric_limits<std::int32_t>::max() / 3;

// The exchange block of `facets` facets: 3 vertices each, no normals, one group.
struct StlBlock {
    float* vertices = nullptr;
    std::int32_t* triangles = nullptr;
    PluginGroup* groups = nullptr;
    char* name = nullptr;
    std::int32_t* indices = nullptr;
};

bool AllocStlBlock(PluginModel* model, std::uint32_t facets, StlBlock& block)
{
    if (AllocPluginModel(model, 3 * facets, &block.vertices, 0, nullptr, facets,
                         &block.triangles, 1, &block.groups) != 1)
        return false;
    if (InitPluginGroup(&block.groups[0], &block.name, facets, &block.indices) != 1) {
        FreePluginModel(model);
        return false;
    }
    return true;
}

// Ends a read that hands nothing over: every block freed, the header zeroed.
int Discard(PluginModel* model, int result)
{
    FreePluginModel(model);
    return result;
}

int HandOver(PluginModel* model)
{
    UnlockPluginModel(model);
    return 1;
}

void SetName(char* name, std::string_view text)
{
    text = CutAtCharacter(text, kNameBytes);
    std::memcpy(name, text.data(), text.size());
    name[text.size()] = '\0';
}

// `token` equals the lower-case `keyword` ignoring ASCII case.
bool KeywordIs(std::string_view token, std::string_view keyword)
{
    if (token.size() != keyword.size())
        return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if ((token[i] | 0x20) != keyword[i])
            return false;
    }
    return true;
}

// The first token of `line` equals the lower-case `keyword` ignoring
// ASCII case; cheaper than cutting the token out, as most lines differ
// from the keyword at their first letter.
bool FirstTokenIs(std::string_view line, std::string_view keyword)
{
    line.remove_prefix(DelimiterRun(line));
    if (line.size() < keyword.size() || !KeywordIs(line.substr(0, keyword.size()), keyword))
        return false;
    return line.size() == keyword.size() || IsTokenDelimiter(line[keyword.size()]);
}

// Text pass 2 over the blocks of `facets` facets.
class StlTextFill {
public:
    StlTextFill(StlBlock& block, std::uint32_t facets) : block_(block), facets_(facets) {}

    void Line(std::string_view line);

private:
    StlBlock& block_;
    std::uint32_t facets_;
    std::uint32_t vertex_ = 0;  // vertices stored, at most 3 * facets_
    std::uint32_t facet_ = 0;   // facets ended, at most facets_
    int corner_ = 0;            // corners of the current facet read
};

void StlTextFill::Line(std::string_view line)
{
    std::string_view rest = line;
    std::string_view keyword = NextToken(rest);
    if (KeywordIs(keyword, "vertex")) {
        if (corner_ >= 3)
            return;  // a fourth or later corner
        float xyz[3];
        NextDecimals(rest, xyz, 3);
        if (vertex_ < 3 * facets_ && facet_ < facets_) {
            float* target = block_.vertices + 3 * std::size_t{vertex_};
            for (int k = 0; k < 3; ++k)
                target[k] = xyz[k];
            block_.triangles[6 * std::size_t{facet_} + corner_] = static_cast<std::int32_t>(vertex_);
            ++vertex_;
        }
        ++corner_;
    } else if (KeywordIs(keyword, "facet")) {
        corner_ = 0;
    } else if (KeywordIs(keyword, "endfacet")) {
        if (facet_ < facets_) {
            block_.indices[facet_] = static_cast<std::int32_t>(facet_);
            ++facet_;
        }
    } else if (KeywordIs(keyword, "solid")) {
        if (std::optional<std::string_view> name = RestOfLine(rest))
            SetName(block_.name, *name);
    }
}

void DecodeRecords(const unsigned char* records, std::size_t count, std::uint32_t first,
                   StlBlock& block)
{
    for (std::size_t r = 0; r < count; ++r) {
        const unsigned char* corners = records + r * kRecordBytes + 12;  // after the normal
        std::size_t i = first + r;
        float* vertex = block.vertices + 9 * i;
        for (int k = 0; k < 9; ++k)
            vertex[k] = LoadF32(corners + 4 * k);
        std::int32_t* triangle = block.triangles + 6 * i;
        for (int k = 0; k < 3; ++k)
            triangle[k] = static_cast<std::int32_t>(3 * i + k);
        block.indices[i] = static_cast<std::int32_t>(i);
    }
}

}  // namespace

namespace {

// Whether any of the bytes is below 9, sixteen (SSE2) or eight at a time.
bool HasControlByte(std::string_view bytes)
{
    std::size_t i = 0;
#ifdef __SSE2__
    // A byte below 9 is one from which a saturating subtraction of 8 leaves 0.
    const __m128i eights = _mm_set1_epi8(8);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes.size(); i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(block, eights), zero)))
            return true;
    }
#else
    // A byte b < 9 makes (b - 9) borrow into its top bit while b's own top
    // bit is clear.
    constexpr std::uint64_t nines = 0x0909090909090909ull;
    constexpr std::uint64_t tops = 0x8080808080808080ull;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if ((word - nines) & ~word & tops)
            return true;
    }
#endif
    for (; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 9)
            return true;
    }
    return false;
}

}  // namespace

int IsStlBinary(InputFile& file, StlTextCounts& counts)
{
    LineReader reader(file);
    std::string_view line;
    counts = StlTextCounts();
    // Counted here and handed over at the end: kept apart from the file's
    // own counters, they stay in registers.
    StlTextCounts counted;
    // The file's bytes before `checked` hold none below 9. The lines and
    // their line ends (LF and CR, neither below 9) cover every byte, so the
    // bytes are checked a buffer at a time, from the line that first
    // reaches past `checked` (it begins at or before it) to the end of what
    // is buffered.
    std::uint64_t checked = 0;
    while (reader.Next(line)) {
        if (file.Position() > checked) {
            std::string_view ahead = file.Buffered();
            if (HasControlByte(line) || HasControlByte(ahead))
                return 1;
            checked = file.Position() + ahead.size();
        }
        ++counted.lines;
        if (FirstTokenIs(line, "facet"))
            ++counted.facets;
    }
    counts = counted;
    return 0;
}

int ReadStlAscii(InputFile& file, const StlTextCounts& counts, ProgressCallbackProc callback,
                 PluginModel* model)
{
    std::uint64_t lines = counts.lines;
    std::uint64_t facets = counts.facets;
    if (facets == 0 || facets > kMaxFacets)
        return -1;
    StlBlock block;
    if (!AllocStlBlock(model, static_cast<std::uint32_t>(facets), block))
        return -1;
    StlTextFill fill(block, static_cast<std::uint32_t>(facets));
    ProgressTicker progress(callback, lines + 1);
    LineReader reader(file);
    std::string_view line;
    for (;;) {
        if (!progress.Tick())
            return Discard(model, 0);
        if (!reader.Next(line))
            return HandOver(model);
        fill.Line(line);
    }
}

int ReadStlBinary(InputFile& file, ProgressCallbackProc callback, PluginModel* model)
{
    unsigned char header[kHeaderBytes + 4];
    if (file.Read(header, sizeof header) < sizeof header)
        return -1;
    std::uint32_t facets = LoadU32(header + kHeaderBytes);
    // The count is checked against the file before anything is allocated:
    // a file shorter than its count fails.
    if (facets == 0 || facets > kMaxFacets || facets > file.Remaining() / kRecordBytes)
        return -1;
    StlBlock block;
    if (!AllocStlBlock(model, facets, block))
        return -1;
    const char* end = static_cast<const char*>(std::memchr(header, 0, kHeaderBytes));
    SetName(block.name, std::string_view(reinterpret_cast<const char*>(header),
                                         end ? end - reinterpret_cast<const char*>(header)
                                             : kHeaderBytes));
    // Records are read 10,000 at a time, so each batch starts where a
    // progress report is due.
    constexpr std::uint32_t kBatch = 10000;
    std::vector<unsigned char> records(std::size_t{kBatch} * kRecordBytes);
    for (std::uint32_t first = 0; first < facets; first += kBatch) {
        if (!ReportProgress(callback, first, facets))
            return Discard(model, 0);
        std::uint32_t count = std::min(kBatch, facets - first);
        std::size_t bytes = std::size_t{count} * kRecordBytes;
        if (file.Read(records.data(), bytes) < bytes)
            return Discard(model, -1);
        DecodeRecords(records.data(), count, first, block);
    }
    return HandOver(model);
}

int ReadStlFile(InputFile& file, ProgressCallbackProc callback, PluginModel* model)
{
    StlTextCounts counts;
    bool binary = IsStlBinary(file, counts) == 1;
    if (!file.Rewind())
        return -1;
    return binary ? ReadStlBinary(file, callback, model) : ReadStlAscii(file, counts, callback, model);
}
