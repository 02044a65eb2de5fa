/*
 * Reads the file twice with the same DxfPass code: the counting pass creates the groups and
 * tallies vertices and triangles, then PrepareFillPass and a rewind come before the filling pass
 * stores them. ReadDxfGroup delivers one code and value at a time, Run picks a reader by section
 * name, and corner values gather in a Face until they can become vertices and triangles. The
 * passes share the working model and the list of starting groups, so both must take the same
 * decisions on the same input.
 */
#include "DxfReader.h"

#include "plugins/model/common/Progress.h"
#include "plugins/model/common/TextScan.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

int ReadDxfGroup(LineReader& lines, DxfGroup& group)
{
    std::string_view line;
    if (!lines.Next(line))
        return -1;
    std::int64_t code = ParseInteger(line);
    if (code < 0)
        return -1;
    // Clamped before narrowing: 4294967306 would otherwise typically wrap to 10 and pass for a
    // corner's x.
    group.code = static_cast<int>(std::min<std::int64_t>(code, INT_MAX));
    if (!lines.Next(line))
        return -1;
    if (code <= 9) {
        // When the line holds nothing but line ends the search gives npos; min turns that into an
        // empty value, where substr would throw.
        std::size_t begin = std::min(line.find_first_not_of("\r\n"), line.size());
        std::string_view value = line.substr(begin);
        group.text = value.substr(0, value.find_first_of("\r\n"));
        group.kind = DxfGroup::kText;
    } else if (code >= 60 && code <= 79) {
        group.integer = static_cast<int>(std::clamp<std::int64_t>(ParseInteger(line), INT_MIN,
                                                                  INT_MAX));
        group.kind = DxfGroup::kInteger;
    } else if (code <= 239) {
        // The 60 to 79 test has to come first, since this range would take those codes too.
        group.real = static_cast<float>(ParseDecimal(line));
        group.kind = DxfGroup::kReal;
    } else if (code == 999) {
        group.kind = DxfGroup::kComment;
    }
    return 1;
}

namespace {

// ReadDxfFile adds this group before the first pass, so an entity section has a group to start
// with even when no layer was read.
constexpr std::string_view kNoName = "(NoName)";

std::string_view LayerName(const DxfGroup& group)
{
    return group.text.empty() ? kNoName : group.text;
}

// The slot of a 3DFACE corner code (10, 20, 30 -> 0, 1, 2; 11, 21, 31 ->
// 3, 4, 5; ... 13, 23, 33 -> 9, 10, 11), or nothing for another code.
std::optional<int> CornerSlot(int code)
{
    int axis = code / 10 - 1;
    int corner = code % 10;
    // Codes below 10 would give axis -1, and one such as 14 would name a fifth corner.
    if (code < 10 || code > 33 || corner > 3)
        return std::nullopt;
    return axis + 3 * corner;
}

// One pass over the file: the counting pass makes the groups and counts,
// the filling pass stores. Both walk the groups alike, so what the second
// stores is what the first counted.
class DxfPass {
public:
    DxfPass(InputFile& file, WorkModel& work, bool fill, ProgressCallbackProc callback,
            std::uint64_t total, std::vector<WorkGroup*>& sectionGroups)
        : lines_(file), work_(work), fill_(fill), progress_(fill ? callback : nullptr, total),
          sectionGroups_(sectionGroups) {}

    // 1 at "EOF", 0 cancelled, -1 error.
    int Run();
    // Next ticks once per call, so the counting pass's figure serves as the filling pass's
    // progress total.
    std::uint64_t GroupsRead() const { return progress_.Count(); }

private:
    // The corners of the 3DFACE being read. Triangles are made only from
    // vertices stored for this face, whatever the order of its corner codes.
    struct Face {
        float values[12] = {};
        unsigned mask = 0;                 // bit k: value k given
        std::int32_t vertex[4] = {-1, -1, -1, -1};  // the vertex stored for each corner
        bool fourthDone = false;

        // Corner 1, for instance, owns bits 3 to 5 and is complete once x, y and z have all been
        // given, in whatever order.
        bool Complete(int corner) const { return ((mask >> (3 * corner)) & 7u) == 7u; }
        const float* Corner(int corner) const { return values + 3 * corner; }
    };

    int Next();
    int ReadTablesSection();
    int ReadEntitiesSection();
    int SkipSection();
    bool AddCornerValue(int slot, float value);
    std::optional<std::int32_t> StoreVertex(const float* xyz);
    bool StoreTriangle(std::int32_t a, std::int32_t b, std::int32_t c);

    LineReader lines_;
    WorkModel& work_;
    bool fill_;
    ProgressTicker progress_;
    DxfGroup group_;
    // Stays in force from one face to the next, so a face without a layer code joins the group of
    // the face before it.
    WorkGroup* current_ = nullptr;
    bool inFace_ = false;
    Face face_;
    // The group in force at the start of each entity section, as the
    // counting pass found it; the filling pass uses the same.
    std::vector<WorkGroup*>& sectionGroups_;
    std::size_t sections_ = 0;
};

int DxfPass::Next()
{
    if (!progress_.Tick())
        return 0;
    return ReadDxfGroup(lines_, group_);
}

int DxfPass::Run()
{
    for (;;) {
        int read = Next();
        if (read != 1)
            return read;
        if (group_.code != 0)
            continue;
        if (group_.text == "EOF")
            return 1;
        if (group_.text != "SECTION")
            continue;
        // Whatever stands between SECTION and its name is skipped; the name is the first value
        // with code 2.
        do {
            read = Next();
            if (read != 1)
                return read;
        } while (group_.code != 2);
        // BLOCKS goes through the entity reader as well, so faces in block definitions are stored
        // once, with their coordinates as written.
        int section = group_.text == "TABLES"     ? ReadTablesSection()
                      : group_.text == "ENTITIES" ? ReadEntitiesSection()
                      : group_.text == "BLOCKS"   ? ReadEntitiesSection()
                                                  : SkipSection();
        if (section != 1)
            return section;
    }
}

// EOF is not looked for inside a section, so one without ENDSEC runs to the end of the file and
// gives -1.
int DxfPass::SkipSection()
{
    for (;;) {
        int read = Next();
        if (read != 1)
            return read;
        if (group_.code == 0 && group_.text == "ENDSEC")
            return 1;
    }
}

int DxfPass::ReadTablesSection()
{
    bool inLayer = false;
    for (;;) {
        int read = Next();
        if (read != 1)
            return read;
        if (group_.code == 0) {
            if (group_.text == "ENDSEC")
                return 1;
            // The table's own header (0 TABLE, 2 LAYER) leaves this false; just the names under 0
            // LAYER entries become groups.
            inLayer = group_.text == "LAYER";
        } else if (group_.code == 2 && inLayer && !fill_) {
            FindOrAddGroup(work_, LayerName(group_));
        }
    }
}

int DxfPass::ReadEntitiesSection()
{
    // Recorded because more groups may exist by the filling pass. The pointers are held while
    // later layers are added, so groups must not move in memory.
    if (!fill_)
        sectionGroups_.push_back(&ListOrder(work_, 0));
    if (sections_ >= sectionGroups_.size())
        return -1;
    current_ = sectionGroups_[sections_++];
    inFace_ = false;
    for (;;) {
        int read = Next();
        if (read != 1)
            return read;
        if (group_.code == 0) {
            if (group_.text == "ENDSEC")
                return 1;
            inFace_ = group_.text == "3DFACE";
            // An unfinished face is dropped here, but vertices already stored for it stay, in both
            // passes alike.
            face_ = Face();
        } else if (inFace_ && group_.code == 8) {
            // The layer counts from here on: a triangle goes to the group in force when its last
            // needed value arrives. The filling pass may only find groups, never add them.
            current_ = fill_ ? FindGroup(work_, LayerName(group_))
                             : FindOrAddGroup(work_, LayerName(group_));
            if (!current_)
                return -1;
        } else if (std::optional<int> slot = CornerSlot(group_.code); inFace_ && slot) {
            if (!AddCornerValue(*slot, group_.real))
                return -1;
        }
    }
}

// Both passes return the new vertex's index, the first from the count before it rises and the
// second from the count after.
std::optional<std::int32_t> DxfPass::StoreVertex(const float* xyz)
{
    if (!fill_)
        return static_cast<std::int32_t>(work_.vertexCount++);
    if (!AppendVertex(work_, xyz[0], xyz[1], xyz[2]))
        return std::nullopt;
    return static_cast<std::int32_t>(work_.vertexCount - 1);
}

bool DxfPass::StoreTriangle(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (!fill_) {
        ++work_.triangleCount;
        ++current_->indexCount;
        return true;
    }
    return AppendTriangle(work_, *current_, {a, b, c, 0, 0, 0});
}

bool DxfPass::AddCornerValue(int slot, float value)
{
    Face& f = face_;
    f.values[slot] = value;
    f.mask |= 1u << slot;
    // Corners become vertices in order 0, 1, 2 once each is complete;
    // corner 2 closes the triangle (0, 1, 2), and a fourth corner that
    // differs from the third adds (0, 2, 3).
    for (int corner = 0; corner < 3; ++corner) {
        // Evaluated afresh for each corner, so if corner 1 was complete before corner 0, the value
        // that completes corner 0 stores both in one call.
        bool ready = corner == 0 || f.vertex[corner - 1] >= 0;
        if (f.vertex[corner] >= 0 || !ready || !f.Complete(corner))
            continue;
        std::optional<std::int32_t> stored = StoreVertex(f.Corner(corner));
        if (!stored)
            return false;
        f.vertex[corner] = *stored;
        if (corner == 2 && !StoreTriangle(f.vertex[0], f.vertex[1], f.vertex[2]))
            return false;
    }
    if (f.vertex[2] < 0 || f.fourthDone || !f.Complete(3))
        return true;
    // Set before the comparison, so a repeated corner code later in the same face cannot add a
    // second closing triangle.
    f.fourthDone = true;
    const float* third = f.Corner(2);
    const float* fourth = f.Corner(3);
    // Exact equality is enough for a corner written twice with the same digits. A square with four
    // distinct corners and first vertex 0 gives (0, 1, 2) and (0, 2, 3).
    if (third[0] == fourth[0] && third[1] == fourth[1] && third[2] == fourth[2])
        return true;
    std::optional<std::int32_t> stored = StoreVertex(fourth);
    if (!stored)
        return false;
    f.vertex[3] = *stored;
    return StoreTriangle(f.vertex[0], f.vertex[2], f.vertex[3]);
}

}  // namespace

int ReadDxfFile(WorkModel& work, InputFile& file, ProgressCallbackProc callback)
{
    FindOrAddGroup(work, kNoName);
    std::vector<WorkGroup*> sectionGroups;
    DxfPass count(file, work, false, nullptr, 0, sectionGroups);
    int counted = count.Run();
    if (counted != 1)
        return counted;
    if (!PrepareFillPass(work) || !file.Rewind())
        return -1;
    // A new pass starts with its own LineReader and section index at the rewound file, while
    // sectionGroups carries over.
    DxfPass fill(file, work, true, callback, count.GroupsRead(), sectionGroups);
    return fill.Run();
}
