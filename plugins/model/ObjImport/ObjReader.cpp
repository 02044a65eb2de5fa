#include "ObjReader.h"

#include "plugins/model/common/LineReader.h"
#include "plugins/model/common/Progress.h"
#include "plugins/model/common/TextScan.h"

#include <optional>
#include <string>

namespace {

constexpr std::string_view kNoName = "(NoName)";

// A line's keyword: its first token's first two characters (0 for none).
struct Keyword {
    char first = 0;
    char second = 0;
    std::string_view afterToken;  // the line behind the first token
};

std::optional<Keyword> ReadKeyword(std::string_view line)
{
    std::string_view rest = line;
    std::string_view token = NextToken(rest);
    if (token.empty())
        return std::nullopt;
    return Keyword{token[0], token.size() > 1 ? token[1] : '\0', rest};
}

std::string_view GroupName(const Keyword& keyword)
{
    return RestOfLine(keyword.afterToken).value_or(kNoName);
}

// The triangles a face line makes: one for up to three vertex tokens, then
// one more for each further token (a fan about the first vertex).
std::uint32_t FaceTriangles(std::string_view tokens)
{
    std::uint32_t count = 0;
    while (!NextToken(tokens).empty())
        ++count;
    return count > 3 ? count - 2 : 1;
}

// --- Faces -----------------------------------------------------------------

// The four ways a face line writes its vertex tokens, chosen by the first token.
enum class FaceForm { VertexNormal, VertexTextureNormal, VertexTexture, Vertex };

// The numbers of one corner as the file gives them: 1-based, negative
// relative to the count read so far, 0 not given. Index 0 vertex, 1
// texture, 2 normal.
using CornerNumbers = std::int64_t[3];

// sscanf of a token with "%d" conversions joined by the literal separators
// of `form`; assigns what it reads into `numbers` and returns how many.
int ScanCorner(std::string_view token, FaceForm form, CornerNumbers& numbers)
{
    struct Pattern {
        int slots[3];
        std::string_view separators[2];
        int count;
    };
    static constexpr Pattern kPatterns[] = {
        {{0, 2, 0}, {"//", ""}, 2},
        {{0, 1, 2}, {"/", "/"}, 3},
        {{0, 1, 0}, {"/", ""}, 2},
        {{0, 0, 0}, {"", ""}, 1},
    };
    const Pattern& pattern = kPatterns[static_cast<int>(form)];
    for (int i = 0; i < pattern.count; ++i) {
        if (i > 0) {
            if (!token.starts_with(pattern.separators[i - 1]))
                return i;
            token.remove_prefix(pattern.separators[i - 1].size());
        }
        std::optional<std::int64_t> value = ScanInteger(token);
        if (!value)
            return i;
        numbers[pattern.slots[i]] = *value;
    }
    return pattern.count;
}

FaceForm ChooseFaceForm(std::string_view first)
{
    if (first.find("//") != std::string_view::npos)
        return FaceForm::VertexNormal;
    CornerNumbers probe = {0, 0, 0};
    if (ScanCorner(first, FaceForm::VertexTextureNormal, probe) == 3)
        return FaceForm::VertexTextureNormal;
    if (ScanCorner(first, FaceForm::VertexTexture, probe) == 2)
        return FaceForm::VertexTexture;
    return FaceForm::Vertex;
}

// A 0-based index from a file number: n > 0 is the n-th of `total`, n < 0
// the n-th last of the `readSoFar` read before the face; nothing for 0 or
// a number outside those.
std::optional<std::int32_t> ResolveNumber(std::int64_t number, std::uint32_t readSoFar,
                                          std::uint32_t total)
{
    if (number > 0 && number <= total)
        return static_cast<std::int32_t>(number - 1);
    if (number < 0 && -number <= readSoFar)
        return static_cast<std::int32_t>(readSoFar + number);
    return std::nullopt;
}

// Stores one face line's fan of triangles in `group`; -1 when a vertex
// number, or (in a file with normals) a normal number, is out of range.
class FaceParser {
public:
    explicit FaceParser(WorkModel& work)
        : work_(work),
          vertexTotal_(static_cast<std::uint32_t>(work.vertices.size() / 3)),
          normalTotal_(static_cast<std::uint32_t>(work.normals.size() / 3)) {}

    int Parse(std::string_view tokens, WorkGroup& group);

private:
    // Vertex and normal index of one corner; the normal is 0 in a file
    // without normals, -1 where the face gives none.
    struct Corner {
        std::int32_t vertex;
        std::int32_t normal;
    };

    std::optional<Corner> Resolve(const CornerNumbers& numbers, FaceForm form) const;
    bool Store(const Corner& a, const Corner& b, const Corner& c, bool withNormals,
               WorkGroup& group);

    WorkModel& work_;
    std::uint32_t vertexTotal_;
    std::uint32_t normalTotal_;
};

std::optional<FaceParser::Corner> FaceParser::Resolve(const CornerNumbers& numbers,
                                                      FaceForm form) const
{
    std::optional<std::int32_t> vertex =
        ResolveNumber(numbers[0], work_.vertexCount, vertexTotal_);
    if (!vertex)
        return std::nullopt;
    bool givesNormals = form == FaceForm::VertexNormal || form == FaceForm::VertexTextureNormal;
    if (!givesNormals || normalTotal_ == 0)
        return Corner{*vertex, 0};
    if (numbers[2] == 0)
        return Corner{*vertex, -1};
    std::optional<std::int32_t> normal =
        ResolveNumber(numbers[2], work_.normalCount, normalTotal_);
    if (!normal)
        return std::nullopt;
    return Corner{*vertex, *normal};
}

bool FaceParser::Store(const Corner& a, const Corner& b, const Corner& c, bool withNormals,
                       WorkGroup& group)
{
    std::int32_t corners[6] = {a.vertex, b.vertex, c.vertex, 0, 0, 0};
    if (withNormals) {
        corners[3] = a.normal;
        corners[4] = b.normal;
        corners[5] = c.normal;
    }
    return AppendTriangle(work_, group, corners);
}

int FaceParser::Parse(std::string_view tokens, WorkGroup& group)
{
    std::string_view rest = tokens;
    std::string_view token = NextToken(rest);
    FaceForm form = ChooseFaceForm(token);
    bool withNormals = form == FaceForm::VertexNormal || form == FaceForm::VertexTextureNormal;
    CornerNumbers numbers = {0, 0, 0};
    // Corners 0 to 2 come from the first three tokens (a missing token
    // repeats the numbers before it); each further token adds a triangle.
    Corner corners[3];
    for (int k = 0; k < 3; ++k) {
        ScanCorner(token, form, numbers);
        std::optional<Corner> corner = Resolve(numbers, form);
        if (!corner)
            return -1;
        corners[k] = *corner;
        token = NextToken(rest);
    }
    if (!Store(corners[0], corners[1], corners[2], withNormals, group))
        return -1;
    Corner previous = corners[2];
    for (; !token.empty(); token = NextToken(rest)) {
        ScanCorner(token, form, numbers);
        std::optional<Corner> corner = Resolve(numbers, form);
        if (!corner || !Store(corners[0], previous, *corner, withNormals, group))
            return -1;
        previous = *corner;
    }
    return 1;
}

// --- Passes ----------------------------------------------------------------

void ReadPoint(std::string_view afterToken, float (&xyz)[3])
{
    if (std::optional<std::string_view> rest = RestOfLine(afterToken))
        ScanFloats(*rest, xyz, 3);
}


}  // namespace

int CountObjData(InputFile& file, WorkModel& work, const char* objPath, std::uint64_t& lineCount)
{
    WorkGroup* current = FindOrAddGroup(work, kNoName);
    // Each "mtllib" line whose file opens replaces the table of the one
    // before, so only the last such file is read, once: a file naming its
    // material files over and over is read in linear time.
    std::optional<std::string> materialFile;
    LineReader lines(file);
    std::string_view line;
    lineCount = 0;
    for (;;) {
        ++lineCount;
        if (!lines.Next(line)) {
            if (materialFile)
                ReadMtlFile(work, *materialFile);
            return 1;
        }
        std::optional<Keyword> keyword = ReadKeyword(line);
        if (!keyword)
            continue;
        switch (keyword->first) {
        case 'v':
            if (keyword->second == '\0')
                ++work.vertexCount;
            else if (keyword->second == 'n')
                ++work.normalCount;
            else if (keyword->second != 't')
                return -1;
            break;
        case 'f': {
            std::uint32_t triangles = FaceTriangles(keyword->afterToken);
            work.triangleCount += triangles;
            current->indexCount += triangles;
            break;
        }
        case 'g':
            current = FindOrAddGroup(work, GroupName(*keyword));
            break;
        case 'm':
            if (std::optional<std::string_view> name = RestOfLine(keyword->afterToken)) {
                std::string path = MtlPath(*name, objPath);
                InputFile probe;
                if (probe.Open(path.c_str()))
                    materialFile = std::move(path);
            }
            break;
        default:
            break;
        }
    }
}

int ParseObjData(InputFile& file, ProgressCallbackProc callback, WorkModel& work, std::uint64_t total)
{
    FaceParser faces(work);
    WorkGroup* current = FindGroup(work, kNoName);
    ProgressTicker progress(callback, total);
    LineReader lines(file);
    std::string_view line;
    for (;;) {
        if (!progress.Tick())
            return 0;
        if (!lines.Next(line))
            return 1;
        std::optional<Keyword> keyword = ReadKeyword(line);
        if (!keyword)
            continue;
        switch (keyword->first) {
        case 'v': {
            float xyz[3] = {0.0f, 0.0f, 0.0f};
            if (keyword->second == 't')
                break;
            if (keyword->second != '\0' && keyword->second != 'n')
                return -1;
            ReadPoint(keyword->afterToken, xyz);
            bool stored = keyword->second == 'n' ? AppendNormal(work, xyz[0], xyz[1], xyz[2])
                                                 : AppendVertex(work, xyz[0], xyz[1], xyz[2]);
            if (!stored)
                return -1;
            break;
        }
        case 'g':
            current = FindGroup(work, GroupName(*keyword));
            if (!current)
                return -1;
            break;
        case 'u': {
            std::optional<std::string_view> name = RestOfLine(keyword->afterToken);
            current->materialIndex = name ? FindMaterial(work, *name) : 0;
            break;
        }
        case 'f':
            if (faces.Parse(keyword->afterToken, *current) != 1)
                return -1;
            break;
        default:
            break;
        }
    }
}

int ReadObjFile(InputFile& file, ProgressCallbackProc callback, WorkModel& work, const char* objPath)
{
    std::uint64_t lineCount = 0;
    int counted = CountObjData(file, work, objPath, lineCount);
    if (counted != 1)
        return counted;
    if (!PrepareFillPass(work) || !file.Rewind())
        return -1;
    return ParseObjData(file, callback, work, lineCount);
}

// --- Materials ---------------------------------------------------------------

namespace {

// "Ns": shininess on the 0 to 128 scale from the file's 0 to 1000, the
// quotient and the product each rounded to single precision.
float ShininessFromNs(double value)
{
    return static_cast<float>(value / 1000.0) * 128.0f;
}

void ReadMaterialLine(const Keyword& keyword, WorkMaterial& slot)
{
    if (keyword.first == 'K') {
        float* target = keyword.second == 'a'   ? slot.ambient
                        : keyword.second == 'd' ? slot.diffuse
                        : keyword.second == 's' ? slot.specular
                                                : nullptr;
        std::optional<std::string_view> rest = RestOfLine(keyword.afterToken);
        if (target && rest)
            ScanFloats(*rest, target, 3);
    } else if (keyword.first == 'N' && keyword.second == 's') {
        std::string_view tokens = keyword.afterToken;
        std::string_view value = NextToken(tokens);
        if (!value.empty())
            slot.shininess = ShininessFromNs(ParseDecimal(value));
    }
}

}  // namespace

std::string MtlPath(std::string_view mtlName, const char* objPath)
{
    std::string_view folder(objPath);
    std::size_t slash = folder.rfind('/');
    folder = slash == std::string_view::npos ? std::string_view() : folder.substr(0, slash + 1);
    return std::string(folder) + std::string(mtlName);
}

int ReadMtlFile(WorkModel& work, const std::string& path)
{
    InputFile file;
    if (!file.Open(path.c_str()))
        return -1;
    LineReader lines(file);
    std::string_view line;
    std::size_t named = 0;
    while (lines.Next(line)) {
        std::optional<Keyword> keyword = ReadKeyword(line);
        if (keyword && keyword->first == 'n')
            ++named;
    }
    if (!file.Rewind())
        return -1;
    std::vector<WorkMaterial> slots(named + 1);
    slots[0].name = std::string(kNoName);
    std::size_t current = 0;
    while (lines.Next(line)) {
        std::optional<Keyword> keyword = ReadKeyword(line);
        if (!keyword)
            continue;
        if (keyword->first == 'n') {
            if (current + 1 >= slots.size())
                break;  // the file grew between the two reads
            slots[++current].name = std::string(GroupName(*keyword));
        } else {
            ReadMaterialLine(*keyword, slots[current]);
        }
    }
    work.materials = std::move(slots);
    work.materialCount = static_cast<std::uint32_t>(work.materials.size());
    IndexMaterialNames(work);
    return 1;
}
