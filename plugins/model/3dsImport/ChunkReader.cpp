#include "ChunkReader.h"

#include "plugins/model/common/LittleEndian.h"
#include "plugins/model/common/Progress.h"
#include "plugins/model/common/Utf8Cut.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kNoName = "(NoName)";
constexpr std::uint32_t kHeaderBytes = 6;

enum ChunkId : std::uint16_t {
    kMain = 0x4D4D,
    kEditor = 0x3D3D,
    kObject = 0x4000,
    kTriangleMesh = 0x4100,
    kVertexList = 0x4110,
    kFaceList = 0x4120,
    kMaterialGroup = 0x4130,
    kMaterialEntry = 0xAFFF,
    kMaterialName = 0xA000,
    kAmbient = 0xA010,
    kDiffuse = 0xA020,
    kSpecular = 0xA030,
    kShininess = 0xA040,
    kShininessStrength = 0xA041,
    kColorFloat = 0x0010,
    kColor24 = 0x0011,
    kPercentInt = 0x0030,
    kPercentFloat = 0x0031,
};

enum class ColorTarget { kNone, kAmbient, kDiffuse, kSpecular };
enum class PercentTarget { kNone, kShininess, kStrength };

// One walk over the chunks. Both passes run the same walk, so every chunk
// is met, entered or skipped alike: the counting pass counts vertices,
// faces, groups and materials, the filling pass stores no more than that.
// The walk is flat: entered chunks (containers) are not skipped, their
// sub-chunks are read as if they followed; every other chunk is read or
// skipped and must lie within the file, else the walk ends there as at the
// end of the file.
class ChunkWalk {
public:
    ChunkWalk(InputFile& file, WorkModel& work, bool fill, ProgressCallbackProc callback,
              std::uint64_t total)
        : file_(file), work_(work), fill_(fill), progress_(fill ? callback : nullptr, total) {}

    // 1 at the end of the chunks, 0 cancelled, -1 error.
    int Run();
    std::uint64_t ChunksRead() const { return progress_.Count(); }

private:
    // What one chunk does to the walk.
    enum class Step { kGoOn, kEnd, kError };

    Step Chunk(std::uint16_t id, std::uint32_t length);
    Step Object();
    Step VertexList();
    Step FaceList();
    Step MaterialGroup();
    Step MaterialEntry();
    Step MaterialName();
    Step Color(std::size_t bytes);
    Step Percent(std::size_t bytes);

    // The records of a vertex or face list to read: its count, or the
    // complete records before the end of the file when the list is cut
    // there. Nullopt when even the count is cut.
    struct ListRecords {
        std::uint16_t count;
        bool cut;  // the walk ends after them
    };
    std::optional<ListRecords> ListCount(std::size_t recordBytes);

    // Reads a zero-terminated name (at most 255 bytes kept); false when the
    // file ends first.
    bool ReadName(std::string& name);
    bool ReadBytes(std::vector<unsigned char>& bytes, std::size_t count);

    InputFile& file_;
    WorkModel& work_;
    bool fill_;
    ProgressTicker progress_;
    std::vector<unsigned char> data_;
    WorkGroup* group_ = nullptr;
    std::uint32_t vertexBase_ = 0;  // vertices stored before the current object
    std::uint32_t slot_ = 0;        // the current material slot
    ColorTarget color_ = ColorTarget::kNone;
    PercentTarget percent_ = PercentTarget::kNone;
};

int ChunkWalk::Run()
{
    group_ = fill_ ? FindGroup(work_, kNoName) : FindOrAddGroup(work_, kNoName);
    unsigned char header[kHeaderBytes];
    for (;;) {
        if (!progress_.Tick())
            return 0;
        if (file_.Read(header, kHeaderBytes) < kHeaderBytes)
            return 1;
        std::uint16_t id = LoadU16(header);
        std::uint32_t length = LoadU32(header + 2);
        if (id == 0 || length == 0)
            return 1;
        if (length < kHeaderBytes)
            return -1;  // a chunk shorter than its header would walk backwards
        Step step = Chunk(id, length);
        if (step != Step::kGoOn)
            return step == Step::kEnd ? 1 : -1;
    }
}

ChunkWalk::Step ChunkWalk::Chunk(std::uint16_t id, std::uint32_t length)
{
    bool container = id == kMain || id == kEditor || id == kTriangleMesh || id == kObject ||
                     id == kFaceList || id == kMaterialEntry || id == kAmbient ||
                     id == kDiffuse || id == kSpecular || id == kShininess ||
                     id == kShininessStrength;
    // A chunk read or skipped whole must lie within the file; a container
    // may run past a truncated end, its sub-chunks are read while they last,
    // and so may a vertex list, its complete records are kept.
    if (!container && id != kVertexList && length - kHeaderBytes > file_.Remaining())
        return Step::kEnd;
    switch (id) {
    case kMain:
    case kEditor:
    case kTriangleMesh:
        return Step::kGoOn;
    case kObject:
        return Object();
    case kVertexList:
        return VertexList();
    case kFaceList:
        return FaceList();
    case kMaterialGroup:
        return MaterialGroup();
    case kMaterialEntry:
        return MaterialEntry();
    case kMaterialName:
        return MaterialName();
    case kAmbient:
    case kDiffuse:
    case kSpecular:
        color_ = id == kAmbient   ? ColorTarget::kAmbient
                 : id == kDiffuse ? ColorTarget::kDiffuse
                                  : ColorTarget::kSpecular;
        percent_ = PercentTarget::kNone;
        return Step::kGoOn;
    case kShininess:
    case kShininessStrength:
        color_ = ColorTarget::kNone;
        percent_ = id == kShininess ? PercentTarget::kShininess : PercentTarget::kStrength;
        return Step::kGoOn;
    case kColorFloat:
        return Color(12);
    case kColor24:
        return Color(3);
    case kPercentInt:
        return Percent(2);
    case kPercentFloat:
        return Percent(4);
    default:
        return file_.Skip(length - kHeaderBytes) ? Step::kGoOn : Step::kEnd;
    }
}

bool ChunkWalk::ReadName(std::string& name)
{
    name.clear();
    for (;;) {
        char c;
        if (file_.Read(&c, 1) < 1)
            return false;
        if (c == '\0')
            break;
        if (name.size() < kNameBytes + 4)  // enough to cut on a whole character
            name.push_back(c);
    }
    name.resize(CutAtCharacter(name, kNameBytes).size());
    return true;
}

bool ChunkWalk::ReadBytes(std::vector<unsigned char>& bytes, std::size_t count)
{
    bytes.resize(count);
    return file_.Read(bytes.data(), count) == count;
}

ChunkWalk::Step ChunkWalk::Object()
{
    std::string name;
    if (!ReadName(name))
        return Step::kEnd;
    std::string_view groupName = name.empty() ? kNoName : std::string_view(name);
    group_ = fill_ ? FindGroup(work_, groupName) : FindOrAddGroup(work_, groupName);
    if (!group_)
        return Step::kError;
    vertexBase_ = work_.vertexCount;
    color_ = ColorTarget::kNone;
    percent_ = PercentTarget::kNone;
    return Step::kGoOn;
}

std::optional<ChunkWalk::ListRecords> ChunkWalk::ListCount(std::size_t recordBytes)
{
    if (!ReadBytes(data_, 2))
        return std::nullopt;
    const std::uint16_t n = LoadU16(data_.data());
    const std::uint64_t complete = file_.Remaining() / recordBytes;
    if (n > complete)
        return ListRecords{static_cast<std::uint16_t>(complete), true};
    return ListRecords{n, false};
}

ChunkWalk::Step ChunkWalk::VertexList()
{
    const std::optional<ListRecords> list = ListCount(12);
    if (!list)
        return Step::kEnd;
    const std::size_t n = list->count;
    const Step after = list->cut ? Step::kEnd : Step::kGoOn;
    if (!fill_) {
        work_.vertexCount += n;
        return file_.Skip(std::uint64_t{12} * n) ? after : Step::kEnd;
    }
    if (!ReadBytes(data_, std::size_t{12} * n))
        return Step::kEnd;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = data_.data() + 12 * i;
        if (!AppendVertex(work_, LoadF32(p), LoadF32(p + 4), LoadF32(p + 8)))
            return Step::kError;
    }
    return after;
}

ChunkWalk::Step ChunkWalk::FaceList()
{
    const std::optional<ListRecords> list = ListCount(8);
    if (!list)
        return Step::kEnd;
    const std::size_t n = list->count;
    const Step after = list->cut ? Step::kEnd : Step::kGoOn;
    if (!fill_) {
        work_.triangleCount += n;
        group_->indexCount += n;
        return file_.Skip(std::uint64_t{8} * n) ? after : Step::kEnd;
    }
    if (!ReadBytes(data_, std::size_t{8} * n))
        return Step::kEnd;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char* p = data_.data() + 8 * i;
        auto corner = [&](int k) {
            return static_cast<std::int32_t>(vertexBase_ + LoadU16(p + 2 * k));
        };
        if (!AppendTriangle(work_, *group_, {corner(0), corner(1), corner(2), 0, 0, 0}))
            return Step::kError;
    }
    return after;
}

ChunkWalk::Step ChunkWalk::MaterialGroup()
{
    std::string name;
    if (!ReadName(name) || !ReadBytes(data_, 2))
        return Step::kEnd;
    std::uint16_t n = LoadU16(data_.data());
    if (!file_.Skip(std::uint64_t{2} * n))
        return Step::kEnd;
    if (fill_)
        group_->materialIndex = FindMaterial(work_, name);
    return Step::kGoOn;
}

ChunkWalk::Step ChunkWalk::MaterialEntry()
{
    color_ = ColorTarget::kNone;
    percent_ = PercentTarget::kNone;
    if (!fill_) {
        ++work_.materialCount;
        return Step::kGoOn;
    }
    if (slot_ + 1 >= work_.materials.size())
        return Step::kError;
    ++slot_;
    return Step::kGoOn;
}

ChunkWalk::Step ChunkWalk::MaterialName()
{
    std::string name;
    if (!ReadName(name))
        return Step::kEnd;
    if (fill_)
        NameMaterial(work_, slot_, std::move(name));
    color_ = ColorTarget::kNone;
    percent_ = PercentTarget::kNone;
    return Step::kGoOn;
}

ChunkWalk::Step ChunkWalk::Color(std::size_t bytes)
{
    if (!ReadBytes(data_, bytes))
        return Step::kEnd;
    if (!fill_ || color_ == ColorTarget::kNone)
        return Step::kGoOn;
    WorkMaterial& material = work_.materials[slot_];
    float* rgb = color_ == ColorTarget::kAmbient   ? material.ambient
                 : color_ == ColorTarget::kDiffuse ? material.diffuse
                                                   : material.specular;
    for (int i = 0; i < 3; ++i) {
        rgb[i] = bytes == 12 ? LoadF32(data_.data() + 4 * i)
                             : static_cast<float>(data_[i] / 255.0);
    }
    return Step::kGoOn;
}

ChunkWalk::Step ChunkWalk::Percent(std::size_t bytes)
{
    if (!ReadBytes(data_, bytes))
        return Step::kEnd;
    if (!fill_)
        return Step::kGoOn;
    // An integer percentage counts for the shininess only; a float one
    // also under the shininess strength.
    bool integer = bytes == 2;
    bool applies = percent_ == PercentTarget::kShininess ||
                   (!integer && percent_ == PercentTarget::kStrength);
    if (applies) {
        double p = integer ? LoadU16(data_.data()) : LoadF32(data_.data());
        work_.materials[slot_].shininess = static_cast<float>(p / 100.0 * 128.0);
    }
    return Step::kGoOn;
}

// No triangle may point past the vertices read: a face list can name
// vertices its object does not have.
bool FacesWithinVertices(const WorkModel& work)
{
    for (std::size_t i = 0; i < std::size_t{6} * work.triangleCount; i += 6) {
        for (int k = 0; k < 3; ++k) {
            if (static_cast<std::uint32_t>(work.triangles[i + k]) >= work.vertexCount)
                return false;
        }
    }
    return true;
}

}  // namespace

int Read3dsFile(WorkModel& work, InputFile& file, ProgressCallbackProc callback)
{
    work.materialCount = 1;
    ChunkWalk count(file, work, false, nullptr, 0);
    int counted = count.Run();
    if (counted != 1)
        return counted;
    if (!PrepareFillPass(work) || !file.Rewind())
        return -1;
    work.materials.assign(work.materialCount, WorkMaterial());
    NameMaterial(work, 0, std::string(kNoName));
    ChunkWalk fill(file, work, true, callback, count.ChunksRead());
    int filled = fill.Run();
    if (filled == 1 && !FacesWithinVertices(work))
        return -1;
    return filled;
}
