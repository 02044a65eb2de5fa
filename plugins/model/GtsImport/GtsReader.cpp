#include "GtsReader.h"

#include "platform/LoadBudget.h"
#include "platform/MemoryBudget.h"
#include "plugins/model/common/LineReader.h"
#include "plugins/model/common/Progress.h"
#include "plugins/model/common/TextScan.h"

#include <limits>
#include <optional>
#include <vector>

namespace {

// The counts of the header line: vertices, edges, faces.
struct GtsCounts {
    std::uint32_t vertices = 0;
    std::uint32_t edges = 0;
    std::uint32_t faces = 0;
};

// A count is refused when it is not positive or does not fit an int32
// index. A count larger than the records that follow is no error: the
// missing ones are filled in.
std::optional<std::uint32_t> ParseCount(std::string_view token)
{
    if (token.empty())
        return std::nullopt;
    std::int64_t count = ParseInteger(token);
    if (count <= 0 || count > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(count);
}

// The bytes a surface of these counts takes while it is read: the exchange
// block's vertices (12 a vertex), triangles (24) and group entries (4), and
// the reader's edge (8) and face (12) tables. They are allocated and filled
// whatever the file holds: the header alone decides them.
std::uint64_t BytesToRead(const GtsCounts& counts)
{
    return 12 * std::uint64_t{counts.vertices} + 8 * std::uint64_t{counts.edges} +
           40 * std::uint64_t{counts.faces};
}

// The reader's own part of them: two vertex numbers an edge, three edge
// numbers a face.
std::uint64_t OwnTableBytes(const GtsCounts& counts)
{
    return 8 * std::uint64_t{counts.edges} + 12 * std::uint64_t{counts.faces};
}

// What the tables of a file may take at most: kTableBytesPerFileByte times
// its size plus kTableBytesBeyondTheFile. Whole records take at most 2 table
// bytes a file byte for vertices ("0 0 0") and edges ("1 2"), and 6.7 for
// faces ("1 2 3"); whole surfaces take about 0.65 as this program writes
// them and 1.0 with shared vertices ("%f" coordinates). So a cut file loads
// while it holds a tenth of its whole file with the densest writing and
// about a sixtieth with the usual ones, and a surface of up to 64 MiB of
// tables (about a million faces) loads from any cut; a header asking for
// more than its file can hold fails before anything is made.
constexpr std::uint64_t kTableBytesPerFileByte = 64;
constexpr std::uint64_t kTableBytesBeyondTheFile = std::uint64_t{64} << 20;

bool FileCanHoldTables(const GtsCounts& counts, std::uint64_t fileBytes)
{
    return BytesToRead(counts) <= kTableBytesPerFileByte * fileBytes + kTableBytesBeyondTheFile;
}

// Pass 1: the number of lines and the header's counts.
std::optional<GtsCounts> CountGtsLines(InputFile& file, std::uint64_t& lines)
{
    LineReader reader(file);
    std::string_view line;
    std::optional<GtsCounts> counts;
    bool headerSeen = false;
    lines = 0;
    while (reader.Next(line)) {
        ++lines;
        std::string_view rest = line;
        if (headerSeen || NextToken(rest).empty())
            continue;
        headerSeen = true;
        std::optional<std::uint32_t> numbers[3];
        for (auto& number : numbers) {
            number = ParseCount(NextToken(line));
            if (!number)
                return std::nullopt;
        }
        counts = GtsCounts{*numbers[0], *numbers[1], *numbers[2]};
    }
    return counts;
}

// Pass 2: the records in order, each checked against its range.
class GtsRecords {
public:
    GtsRecords(const GtsCounts& counts, float* vertices)
        : counts_(counts), vertices_(vertices), edges_(2 * std::size_t{counts.edges}, 0),
          faces_(3 * std::size_t{counts.faces}, 0) {}

    // False for an edge or face number out of range.
    bool Line(std::string_view line);
    // Triangle j from face j's first two edges (unread faces use edge 0 twice).
    void BuildTriangles(std::int32_t* triangles, std::int32_t* indices) const;

private:
    enum class Part { kHeader, kVertices, kEdges, kFaces, kDone };

    // `count` 0-based numbers below `limit` from the line's tokens into
    // `out`; a missing token ends the records (the part becomes kDone).
    // False when a number is out of range.
    bool ReadNumbers(std::string_view line, int count, std::uint32_t limit, std::int32_t* out);

    GtsCounts counts_;
    float* vertices_;
    std::vector<std::int32_t> edges_;  // two 0-based vertex numbers an edge
    std::vector<std::int32_t> faces_;  // three 0-based edge numbers a face
    Part part_ = Part::kHeader;
    std::uint32_t read_ = 0;  // records of the current part read
};

bool GtsRecords::ReadNumbers(std::string_view line, int count, std::uint32_t limit,
                             std::int32_t* out)
{
    for (int i = 0; i < count; ++i) {
        std::string_view token = NextToken(line);
        if (token.empty()) {
            part_ = Part::kDone;
            return true;
        }
        std::int64_t number = ParseInteger(token) - 1;
        if (number < 0 || number >= limit)
            return false;
        out[i] = static_cast<std::int32_t>(number);
    }
    return true;
}

bool GtsRecords::Line(std::string_view line)
{
    std::string_view probe = line;
    if (NextToken(probe).empty())
        return true;
    switch (part_) {
    case Part::kHeader:
        part_ = Part::kVertices;
        return true;
    case Part::kVertices: {
        std::string_view tokens[3];
        for (auto& token : tokens)
            token = NextToken(line);
        if (tokens[2].empty()) {
            part_ = Part::kDone;
            return true;
        }
        for (int k = 0; k < 3; ++k)
            vertices_[3 * std::size_t{read_} + k] = static_cast<float>(ParseDecimal(tokens[k]));
        if (++read_ == counts_.vertices) {
            part_ = Part::kEdges;
            read_ = 0;
        }
        return true;
    }
    case Part::kEdges: {
        std::int32_t edge[2];
        if (!ReadNumbers(line, 2, counts_.vertices, edge))
            return false;
        if (part_ == Part::kDone)
            return true;
        edges_[2 * std::size_t{read_}] = edge[0];
        edges_[2 * std::size_t{read_} + 1] = edge[1];
        if (++read_ == counts_.edges) {
            part_ = Part::kFaces;
            read_ = 0;
        }
        return true;
    }
    case Part::kFaces: {
        std::int32_t face[3];
        if (!ReadNumbers(line, 3, counts_.edges, face))
            return false;
        if (part_ == Part::kDone)
            return true;
        for (int k = 0; k < 3; ++k)
            faces_[3 * std::size_t{read_} + k] = face[k];
        if (++read_ == counts_.faces)
            part_ = Part::kDone;
        return true;
    }
    case Part::kDone:
        return true;
    }
    return true;
}

void GtsRecords::BuildTriangles(std::int32_t* triangles, std::int32_t* indices) const
{
    for (std::size_t j = 0; j < counts_.faces; ++j) {
        const std::int32_t* a = &edges_[2 * std::size_t(faces_[3 * j])];
        const std::int32_t* b = &edges_[2 * std::size_t(faces_[3 * j + 1])];
        std::int32_t* t = triangles + 6 * j;
        // The shared vertex of the two edges in the middle where it is a's
        // first; otherwise a in order and b's other end.
        if (a[0] == b[0] || a[0] == b[1]) {
            t[0] = a[1];
            t[1] = a[0];
            t[2] = a[0] == b[0] ? b[1] : b[0];
        } else {
            t[0] = a[0];
            t[1] = a[1];
            t[2] = b[0] == a[1] ? b[1] : b[0];
        }
        indices[j] = static_cast<std::int32_t>(j);
    }
}

}  // namespace

int ReadGtsFile(InputFile& file, ProgressCallbackProc callback, PluginModel* model)
{
    std::uint64_t lines = 0;
    std::optional<GtsCounts> counts = CountGtsLines(file, lines);
    // A header that asks for more than one load may take fails, as it did
    // where such an allocation failed.
    // Its own edge and face tables are taken from the load's budget here,
    // the blocks as they are allocated.
    if (!counts || !FileCanHoldTables(*counts, file.Size()) || BytesToRead(*counts) > FileLoadBudgetBytes() ||
        !TryTakeFromLoadBudget(OwnTableBytes(*counts)) || !file.Rewind())
        return -1;
    float* vertices;
    std::int32_t* triangles;
    PluginGroup* groups;
    char* name;
    std::int32_t* indices;
    if (AllocPluginModel(model, counts->vertices, &vertices, 0, nullptr, counts->faces,
                         &triangles, 1, &groups) != 1)
        return -1;
    if (InitPluginGroup(&groups[0], &name, counts->faces, &indices) != 1) {
        FreePluginModel(model);
        return -1;
    }
    GtsRecords records(*counts, vertices);
    ProgressTicker progress(callback, lines);
    LineReader reader(file);
    std::string_view line;
    for (;;) {
        if (!progress.Tick()) {
            FreePluginModel(model);
            return 0;
        }
        if (!reader.Next(line))
            break;
        if (!records.Line(line)) {
            FreePluginModel(model);
            return -1;
        }
    }
    records.BuildTriangles(triangles, indices);
    UnlockPluginModel(model);
    return 1;
}
