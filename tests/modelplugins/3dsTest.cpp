/*
 * Feeds the 3DS reader files built byte by byte and checks the model it returns. Chunk wraps a
 * body in an identifier and a length; Vertices, Faces and MaterialGroup nest into Object, and
 * Object into File, so a test can state sizes and cut points exactly. The bytes go to a scratch
 * folder and are loaded through ModelPlugin. The result is 1 for a model, -1 when the data is
 * refused or yields no face, and 0 on cancel.
 */
#include "ModelPluginHarness.h"

#include <gtest/gtest.h>

namespace {

using Rgba = std::array<float, 4>;
using Triangle = std::array<std::int32_t, 3>;

std::string Chunk(std::uint16_t id, const std::string& body)
{
    // The length counts the six header bytes too, two of identifier and four of length. Three
    // vertices have a body of 2 + 36 bytes, so their chunk length is 44.
    return U16(id) + U32(static_cast<std::uint32_t>(6 + body.size())) + body;
}

std::string Name(const std::string& name)
{
    // The zero byte ends the name and counts towards the chunk length: "A" takes two bytes.
    return name + std::string(1, '\0');
}

// A vertex list of `n` points (k, 0, 0).
std::string Vertices(std::uint16_t n)
{
    std::string body = U16(n);
    for (std::uint16_t k = 0; k < n; ++k)
        body += F32(k) + F32(0) + F32(0);
    return Chunk(0x4110, body);
}

// A face record takes eight bytes: three 16-bit corners and a fourth 16-bit word. Sub-chunks
// follow the records inside the same chunk, so one face without any gives a length of 6 + 2 + 8 =
// 16.
std::string Faces(const std::vector<Triangle>& faces, const std::string& subChunks = "")
{
    std::string body = U16(static_cast<std::uint16_t>(faces.size()));
    for (const Triangle& f : faces) {
        for (std::int32_t corner : f)
            body += U16(static_cast<std::uint16_t>(corner));
        body += U16(7);
    }
    return Chunk(0x4120, body + subChunks);
}

std::string MaterialGroup(const std::string& material)
{
    // The list after the name has one member, face 0, which fits the one-face meshes built here.
    return Chunk(0x4130, Name(material) + U16(1) + U16(0));
}

std::string Object(const std::string& name, const std::string& mesh)
{
    return Chunk(0x4000, Name(name) + Chunk(0x4100, mesh));
}

// One triangle over three vertices of its own.
std::string TriangleObject(const std::string& name, const std::string& material = "")
{
    return Object(name, Vertices(3) + Faces({{0, 1, 2}}, material.empty() ? "" : MaterialGroup(material)));
}

std::string File(const std::string& editor)
{
    return Chunk(0x4D4D, Chunk(0x3D3D, editor));
}

class ThreeDsImportTest : public testing::Test {
protected:
    ModelPlugin reader{"3dsImport"};
    ScratchFolder folder;
};

}  // namespace

TEST_F(ThreeDsImportTest, ObjectsMaterialsAndColourForms)
{
    std::string gamma = Chunk(0x0013, F32(9) + F32(9) + F32(9));
    // The 0x0013 colour comes before the 0x0011 bytes, and the expected diffuse is that of the
    // bytes, 0x80 giving 128 / 255. Those bytes need an explicit length because the last is zero
    // and would end the string early.
    std::string red = Chunk(
        0xAFFF, Chunk(0xA000, Name("red")) +
                    Chunk(0xA010, Chunk(0x0010, F32(0.25f) + F32(0.5f) + F32(0.75f))) +
                    Chunk(0xA020, gamma + Chunk(0x0011, std::string("\xFF\x80\x00", 3))) +
                    Chunk(0xA040, Chunk(0x0030, U16(50))) + Chunk(0xA100, U16(1)));
    std::string blue = Chunk(0xAFFF, Chunk(0xA000, Name("blue")) +
                                         Chunk(0xA041, Chunk(0x0031, F32(25))));
    // The second "A" follows three vertices of the first "A" and three of "B", so its own vertex 0
    // is number 6 in the model and its face {1, 2, 3} becomes {7, 8, 9}.
    std::string editor = red + blue + TriangleObject("A", "red") + TriangleObject("B") +
                         Object("A", Vertices(4) + Faces({{1, 2, 3}})) +
                         TriangleObject("C", "blue") + TriangleObject("D", "none");
    TestModel model;
    ASSERT_EQ(reader.Load(folder.Write("m.3ds", File(editor)), model), 1);
    EXPECT_EQ(model.GroupNames(), (std::vector<std::string>{"(NoName)", "A", "B", "C", "D"}));
    ASSERT_EQ(model.TriangleCount(), 5u);
    // Objects of one name form one group; vertex numbers count from each
    // object's own first vertex.
    EXPECT_EQ(model.groups[1].indices, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(model.Corners(2), (Triangle{7, 8, 9}));
    EXPECT_TRUE(model.normals.empty());
    const TestGroup& a = model.groups[1];
    EXPECT_EQ(a.ambient, (Rgba{0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(a.diffuse, (Rgba{1.0f, static_cast<float>(128 / 255.0), 0.0f, 1.0f}));
    // Shininess is the percentage taken of 128: 50 gives 64 here, and 25 gives 32 for "blue".
    EXPECT_EQ(a.shininess, 64.0f);
    // No material group, or one that names no material: the default material.
    EXPECT_EQ(model.groups[2].diffuse, (Rgba{0.8f, 0.8f, 0.8f, 1.0f}));
    EXPECT_EQ(model.groups[4].diffuse, (Rgba{0.8f, 0.8f, 0.8f, 1.0f}));
    // A float percentage under the shininess strength sets the shininess.
    EXPECT_EQ(model.groups[3].shininess, 32.0f);
}

TEST_F(ThreeDsImportTest, HostileChunks)
{
    std::string good = TriangleObject("A");
    // Writes a header alone, so the claimed length can disagree with the bytes that follow.
    // Lengths 1 and 5 are shorter than the header itself and fail the load; 0 or a length past the
    // end keeps what was read before.
    auto unknown = [](std::uint32_t length) { return U16(0x7777) + U32(length); };
    struct Row {
        const char* what;
        std::string bytes;
        int result;
        std::size_t triangles;
    };
    // In the vertex count row the chunk length fits three points while the count claims 65535; the
    // objects read earlier survive. The truncated row cuts at byte 120: B's points begin at 108,
    // so just one of three is whole. A face naming a vertex its object lacks fails the whole file,
    // good objects or not. A mesh nested in a material entry is still read, hence two triangles
    // there.
    const Row rows[] = {
        {"length 0 ends the walk", File(good + unknown(0) + TriangleObject("B")), 1, 1},
        {"length 1", File(good + unknown(1) + "xxxxxx"), -1, 0},
        {"length 5", File(good + unknown(5) + "xxxxxx"), -1, 0},
        {"length past the end", File(good + unknown(1000) + "xx"), 1, 1},
        {"identifier 0 ends the walk", File(good) + U16(0) + U32(6) + File(good), 1, 1},
        {"vertex count past the end", File(good + Object("B", U16(0x4110) + U32(44) + U16(65535) +
                                                                  std::string(36, '\0'))),
         1, 1},
        {"face count past the end",
         File(good + Object("B", Vertices(3) + U16(0x4120) + U32(16) + U16(65535) + U16(0))), 1, 1},
        {"name without its zero byte", File(good) + U16(0x4000) + U32(20) + "endless", 1, 1},
        {"face past its object's vertices", File(Object("A", Vertices(3) + Faces({{0, 1, 3}}))),
         -1, 0},
        {"faces before any vertex", File(Object("A", Faces({{0, 1, 2}}))), -1, 0},
        {"material entry spanning a mesh",
         File(Chunk(0xAFFF, Chunk(0xA000, Name("m")) + good) + TriangleObject("B")), 1, 2},
        {"truncated inside the second object's vertices",
         File(good + TriangleObject("B")).substr(0, 120), 1, 1},
        {"no face", File(Object("A", Vertices(3))), -1, 0},
        {"header only", U16(0x4D4D), -1, 0},
    };
    for (const Row& row : rows) {
        TestModel model;
        ASSERT_EQ(reader.Load(folder.Write("h.3ds", row.bytes), model), row.result) << row.what;
        EXPECT_EQ(model.TriangleCount(), row.triangles) << row.what;
    }
}

TEST_F(ThreeDsImportTest, ListsCutByTheEndOfTheFileKeepTheirCompleteRecords)
{
    // Two objects of 300 vertices and 300 faces. Object A's vertex records
    // lie in bytes [34, 3634), its face records in [3642, 6042); B's in
    // [6064, 9664) and [9672, 12072).
    std::vector<Triangle> faces;
    // Corners wrap at 300, so the last face is {299, 0, 1}. No two faces are equal, and a shifted
    // record shows up in the corner check.
    for (std::int32_t k = 0; k < 300; ++k)
        faces.push_back({k, (k + 1) % 300, (k + 2) % 300});
    const std::string file = File(Object("A", Vertices(300) + Faces(faces)) + Object("B", Vertices(300) + Faces(faces)));
    ASSERT_EQ(file.size(), 12072u);
    // A record counts only when all its bytes are there. At 5000, 5000 - 3642 = 1358 bytes hold
    // 169 faces of eight bytes; at 9000, 9000 - 6064 = 2936 bytes hold 244 points of twelve, 544
    // with A's 300. At 3000 there is no face yet, so the load fails and the model stays empty.
    const struct {
        std::size_t bytes;
        int result;
        std::size_t vertices;
        std::size_t triangles;
    } cases[] = {
        {3000, -1, 0, 0},       // within A's vertices: no face
        {5000, 1, 300, 169},    // within A's faces
        {9000, 1, 544, 300},    // within B's vertices
        {10000, 1, 600, 341},   // within B's faces
        {12071, 1, 600, 599},   // the last face's last byte
        {12072, 1, 600, 600},   // whole
    };
    for (const auto& c : cases) {
        TestModel model;
        ASSERT_EQ(reader.Load(folder.Write("cut.3ds", file.substr(0, c.bytes)), model), c.result) << c.bytes;
        EXPECT_EQ(model.vertices.size(), 3 * c.vertices) << c.bytes;
        ASSERT_EQ(model.TriangleCount(), c.triangles) << c.bytes;
        // The guard keeps the unsigned c.vertices - 1 from wrapping at 0. Each point's x is its
        // number within its object: with 544 points the last is 543, and x is 243.
        if (c.vertices > 0) {
            EXPECT_EQ(model.Vertex(c.vertices - 1)[0], static_cast<float>((c.vertices - 1) % 300)) << c.bytes;
        }
        if (c.triangles > 300) {
            // B's faces count from B's first vertex.
            const auto k = static_cast<std::int32_t>(c.triangles - 301);
            EXPECT_EQ(model.Corners(c.triangles - 1), (Triangle{300 + k, 300 + (k + 1) % 300, 300 + (k + 2) % 300}))
                << c.bytes;
        }
    }
}

TEST_F(ThreeDsImportTest, ProgressCountsChunksAndCancel)
{
    std::string path = folder.Write("p.3ds", File(TriangleObject("A") + TriangleObject("B")));
    TestModel model;
    ProgressLog::Reset();
    ASSERT_EQ(reader.Load(path, model, ProgressLog::Callback), 1);
    // 4D4D, 3D3D, two objects of 4000, 4100, 4110 and 4120, and the final read.
    EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{{0, 11}}));
    // After Reset(0) the same file must give 0, the cancelled result, which callers can tell from
    // the -1 of a failure.
    ProgressLog::Reset(0);
    EXPECT_EQ(reader.Load(path, model, ProgressLog::Callback), 0);
}

TEST_F(ThreeDsImportTest, LongNamesAreCutOnAWholeCharacter)
{
    // 254 bytes, then a three-byte character that would end at byte 257.
    std::string name = std::string(254, 'a') + "\xE3\x81\x82" + "b";
    TestModel model;
    ASSERT_EQ(reader.Load(folder.Write("n.3ds", File(TriangleObject(name))), model), 1);
    EXPECT_EQ(model.GroupNames(), (std::vector<std::string>{"(NoName)", std::string(254, 'a')}));
    // 252 + 3 = 255 bytes still fit, so the character stays and just the "b" is dropped. After 254
    // bytes it would pass 255 and is left out whole, not split.
    name = std::string(252, 'a') + "\xE3\x81\x82" + "b";
    ASSERT_EQ(reader.Load(folder.Write("n.3ds", File(TriangleObject(name))), model), 1);
    EXPECT_EQ(model.groups[1].name, std::string(252, 'a') + "\xE3\x81\x82");
}

TEST_F(ThreeDsImportTest, MaterialGroupNamesTheFirstSlotOfItsName)
{
    auto material = [](const std::vector<std::string>& names, float red) {
        std::string body;
        for (const std::string& name : names)
            body += Chunk(0xA000, Name(name));
        return Chunk(0xAFFF, body + Chunk(0xA020, Chunk(0x0010, F32(red) + F32(0) + F32(0))));
    };
    // Slot 1 is renamed from "m" to "x"; slots 2 and 3 are both "m".
    std::string editor = material({"m", "x"}, 0.1f) + material({"m"}, 0.2f) + material({"m"}, 0.3f) +
                         TriangleObject("A", "m") + TriangleObject("B", "x");
    TestModel model;
    ASSERT_EQ(reader.Load(folder.Write("m.3ds", File(editor)), model), 1);
    // "A" asks for "m": slot 1 no longer bears that name, and of slots 2 and 3 the first is taken,
    // giving 0.2. "B" finds slot 1 under its new name.
    EXPECT_EQ(model.groups[1].diffuse[0], 0.2f);
    EXPECT_EQ(model.groups[2].diffuse[0], 0.1f);
}
