/*
 * Feeds text and binary STL files to the StlImport plug-in and compares names, corners,
 * coordinates and progress calls. A file whose bytes include one below 9 is taken as binary,
 * whatever its first word. Each facet gets three vertices of its own, so coordinates come back in
 * file order and can be compared by position. The later tests hold the parsing of numbers to
 * strtod, bit for bit.
 */
#include "ModelPluginHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using Point = std::array<float, 3>;

// A binary STL: an 80-byte header from `header`, the count, and `records`
// facets whose corners are (i, 0, 0), (i, 1, 0), (i, 0, 1).
std::string BinaryStl(const std::string& header, std::uint32_t count, std::uint32_t records)
{
    // The header is cut or filled with zeros to 80 bytes. `count` and `records` are separate so
    // that a file can claim more or fewer facets than it holds. A record is twelve floats and two
    // bytes, 50 in all, so the file has 84 + 50 * records bytes.
    std::string bytes = header;
    bytes.resize(80, '\0');
    bytes += U32(count);
    for (std::uint32_t i = 0; i < records; ++i) {
        auto x = static_cast<float>(i);
        bytes += F32(0) + F32(0) + F32(1);
        bytes += F32(x) + F32(0) + F32(0) + F32(x) + F32(1) + F32(0) + F32(x) + F32(0) + F32(1);
        bytes += U16(0);
    }
    return bytes;
}

class StlImportTest : public testing::Test {
protected:
    ModelPlugin reader{"StlImport"};
    ScratchFolder folder;
};

}  // namespace

TEST_F(StlImportTest, TextFormInEitherCase)
{
    TestModel model;
    ASSERT_EQ(reader.Load(FixturePath("bracket.stl"), model), 1);
    ASSERT_EQ(model.groups.size(), 1u);
    EXPECT_EQ(model.groups[0].name, "Bracket part");
    EXPECT_EQ(model.groups[0].indices, (std::vector<std::int32_t>{0, 1}));
    // Two triangles of three corners at three floats each; corners are not merged even where they
    // coincide.
    ASSERT_EQ(model.vertices.size(), 18u);
    EXPECT_TRUE(model.normals.empty());
    // A fourth corner is dropped; commas, tabs and signs read as numbers.
    EXPECT_EQ(model.Corners(0), (std::array<std::int32_t, 3>{0, 1, 2}));
    EXPECT_EQ(model.Corners(1), (std::array<std::int32_t, 3>{3, 4, 5}));
    EXPECT_EQ(model.Vertex(2), (Point{0, 1, 0}));
    EXPECT_EQ(model.Vertex(3), (Point{1.5f, -2, 3}));
    EXPECT_EQ(model.Vertex(4), (Point{1, 1, 1}));
    EXPECT_EQ(model.Vertex(5), (Point{2, 2, 2}));
}

TEST_F(StlImportTest, TextFormEdgeCases)
{
    const std::string facet = "facet normal 0 0 1\nvertex 1 0 0\nvertex 0 1 0\nvertex 0 0 1\nendfacet\n";
    struct Row {
        const char* what;
        std::string text;
        int result;
        std::string name;
        std::size_t triangles;
    };
    // Vertices outside a facet and spare endfacet lines are ignored, so the second row still has
    // one triangle. A facet with too few corners is kept. The last file is 76 bytes, less than the
    // 84 that a binary header and count need, so once its control byte makes it binary it fails.
    const Row rows[] = {
        {"bare solid", "solid\n" + facet + "endsolid\n", 1, "(NoName)", 1},
        {"stray vertices and endfacets",
         "solid s\nvertex 5 5 5\nvertex 6 6 6\nvertex 7 7 7\nvertex 8 8 8\nendfacet\nendfacet\n" +
             facet + "endfacet\n",
         1, "s", 1},
        {"facet with two corners", "solid\nfacet\nvertex 1 1 1\nvertex 2 2 2\nendfacet\n", 1,
         "(NoName)", 1},
        {"no facet", "solid x\nendsolid x\n", -1, "", 0},
        {"control byte: read as binary", "solid x\x01\n" + facet, -1, "", 0},
    };
    for (const Row& row : rows) {
        TestModel model;
        ASSERT_EQ(reader.Load(folder.Write("t.stl", row.text), model), row.result) << row.what;
        if (row.result != 1)
            continue;
        EXPECT_EQ(model.groups[0].name, row.name) << row.what;
        EXPECT_EQ(model.TriangleCount(), row.triangles) << row.what;
    }
    // The missing corner stays at vertex 0.
    TestModel model;
    // Takes the two-corner facet by its place in the table, so its row has to stay third.
    ASSERT_EQ(reader.Load(folder.Write("t.stl", rows[2].text), model), 1);
    EXPECT_EQ(model.Corners(0), (std::array<std::int32_t, 3>{0, 1, 0}));
}

TEST_F(StlImportTest, BinaryForm)
{
    TestModel model;
    // The name begins with "solid", but the zero bytes that fill up the header make the file
    // binary.
    ASSERT_EQ(reader.Load(folder.Write("b.stl", BinaryStl("solid x", 3, 3)), model), 1);
    EXPECT_EQ(model.groups[0].name, "solid x");
    EXPECT_EQ(model.groups[0].indices, (std::vector<std::int32_t>{0, 1, 2}));
    ASSERT_EQ(model.TriangleCount(), 3u);
    EXPECT_EQ(model.Corners(2), (std::array<std::int32_t, 3>{6, 7, 8}));
    // Vertex 7 is the second corner of record 2, since each record takes three: 3 * 2 + 1.
    EXPECT_EQ(model.Vertex(7), (Point{2, 1, 0}));
    // A header without a zero byte is the name whole; data after the
    // records is not read.
    std::string full(80, 'h');
    // One facet is claimed and two are stored, so the last 50 bytes go unread.
    ASSERT_EQ(reader.Load(folder.Write("b.stl", BinaryStl(full, 1, 2)), model), 1);
    EXPECT_EQ(model.groups[0].name, full);
    EXPECT_EQ(model.TriangleCount(), 1u);
}

TEST_F(StlImportTest, BinaryCountIsCheckedAgainstTheFile)
{
    // Three times 0x55555556 is 2^32 + 2, which 32 bits would hold as 2, so the first count must
    // be checked before it is multiplied in that width. Two records need 184 bytes, and "one byte
    // short" has 183. The last file ends two bytes into the count.
    const std::pair<const char*, std::string> files[] = {
        {"count whose vertex count wraps", BinaryStl("x", 0x55555556u, 2)},
        {"count beyond the int32 indices", BinaryStl("x", 0xFFFFFFFFu, 1)},
        {"shorter than its count", BinaryStl("x", 1000, 3)},
        {"one byte short", BinaryStl("x", 2, 2).substr(0, 84 + 99)},
        {"zero count", BinaryStl("x", 0, 1)},
        {"no count", std::string(82, '\0')},
    };
    for (const auto& [what, bytes] : files) {
        TestModel model;
        EXPECT_EQ(reader.Load(folder.Write("h.stl", bytes), model), -1) << what;
    }
}

TEST_F(StlImportTest, BinaryProgressEveryTenThousandRecordsAndCancel)
{
    std::string path = folder.Write("p.stl", BinaryStl("p", 25000, 25000));
    TestModel model;
    ProgressLog::Reset();
    ASSERT_EQ(reader.Load(path, model, ProgressLog::Callback), 1);
    // There is no closing call at 25000; the last one is the last full ten thousand.
    EXPECT_EQ(ProgressLog::calls,
              (std::vector<std::pair<int, int>>{{0, 25000}, {10000, 25000}, {20000, 25000}}));
    ProgressLog::Reset(1);
    EXPECT_EQ(reader.Load(path, model, ProgressLog::Callback), 0);
    // The cancel at record 10000 ends the calls, so the one at 20000 is not made.
    EXPECT_EQ(ProgressLog::calls.size(), 2u);
}

TEST_F(StlImportTest, TextProgressCountsLinesAndCancel)
{
    std::string text = "solid\n";
    for (int i = 0; i < 2000; ++i)
        text += "facet\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendfacet\n";
    std::string path = folder.Write("p.stl", text);
    TestModel model;
    ProgressLog::Reset();
    ASSERT_EQ(reader.Load(path, model, ProgressLog::Callback), 1);
    // One "solid" line and 2000 facets of five lines make 10001 lines; the total reported is one
    // more, while the binary form counts records.
    EXPECT_EQ(ProgressLog::calls, (std::vector<std::pair<int, int>>{{0, 10002}, {10000, 10002}}));
    ProgressLog::Reset(1);
    EXPECT_EQ(reader.Load(path, model, ProgressLog::Callback), 0);
}

TEST_F(StlImportTest, NumbersReadAsTheCRuntimeReadsThem)
{
    struct Row {
        const char* text;
        float value;
    };
    // Reading stops at the first character that does not fit: "1.5abc" is 1.5, "1e" is 1, "0x10"
    // is 0 and text without a number is 0. A comma ends the token, so "1,5" gives x = 1 and the 5
    // goes to y. 1e-50 is too small for a float and becomes 0.
    const Row rows[] = {
        {"0.1", 0.1f},     {"-0", -0.0f},        {"+2.5", 2.5f},     {"1.5abc", 1.5f},
        {"abc", 0.0f},     {"1e-50", 0.0f},    {"-1E+2", -100.0f}, {".5", 0.5f},
        {"5.", 5.0f},      {"1e", 1.0f},         {"0x10", 0.0f},     {"1,5", 1.0f},
        {"3.14159265358979323846264338327950288", 3.14159265358979323846f},
        {"123456789012345678901234567890", 1.2345679e29f},
    };
    for (const Row& row : rows) {
        std::string text = std::string("solid\nfacet\nvertex ") + row.text +
                           " 0 0\nvertex 0 0 0\nvertex 0 0 0\nendfacet\n";
        TestModel model;
        ASSERT_EQ(reader.Load(folder.Write("n.stl", text), model), 1) << row.text;
        EXPECT_EQ(model.vertices[0], row.value) << row.text;
        // -0 and 0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(model.vertices[0]), std::signbit(row.value)) << row.text;
    }
}

// Each coordinate is the C runtime's double rounded to float: checked
// against strtod itself on values where a shortcut would round wrongly
// (near float and double halfway points, the ends of the ranges, long
// mantissas) and on a sweep of random decimals of every shape (finite in
// float: the program refuses other coordinates).
TEST_F(StlImportTest, NumbersRoundExactlyAsStrtodDoes)
{
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and 1.0000000596046448 lies next
    // to the halfway point between 1 and the next float.
    std::vector<std::string> numbers = {
        "9007199254740993", "9007199254740992.5", "1.0000000596046448", "1.00000005960464477539062501",
        "0.1", "1e23", "8.589973e9", "3.4028234e38", "1.4e-45",
        "7.0064923216240854e-46", "2.2250738585072011e-308", "4.9e-324",
        "-0.0", "0.000000e+00", "5.249585e+01", "-6.597171e-01", "123456789012345678",
        "1234567890123456789", "12345678901234567890", "0.30000000000000004", "1e22", "1e-22",
        "4.35", "2.5e-8", "00000000000000000000001.5", "1.5e0000", "1.5e00001", "1e+",
    };
    // The fixed seed repeats the same numbers on every run, so a failure can be reproduced.
    std::mt19937_64 random(6);
    auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 30000; ++i) {
        std::string text = random() % 2 ? "-" : "";
        // At most 12 digits before the point and an exponent of at most 24 keep each value below
        // 1e36, well within a float.
        text += digits(1 + static_cast<int>(random() % 12));
        if (random() % 4 != 0) {
            text += '.';
            text += digits(static_cast<int>(random() % 14));
        }
        if (random() % 2) {
            text += random() % 2 ? "e-" : "e+";
            text += std::to_string(random() % 25);
        }
        numbers.push_back(text);
    }
    // Decimals of 15 and 16 digits next to a point halfway between two
    // floats: one double rounding step off flips their float.
    for (int i = 0; i < 10000; ++i) {
        float f = std::ldexp(static_cast<float>(random() % (1 << 24)), static_cast<int>(random() % 40) - 40);
        // The cast makes the sum a double, which holds the midpoint of two neighbouring floats
        // exactly; in float it would round to one of them.
        double halfway = (static_cast<double>(f) + std::nextafter(f, 1e30f)) / 2;
        char text[40];
        // A precision of 14 or 15 after the leading digit gives the 15 or 16 digits in turn.
        std::snprintf(text, sizeof text, "%.*e", 14 + i % 2, halfway);
        numbers.push_back(text);
    }
    // A facet takes nine numbers, so the list is filled up to a multiple of nine and the last
    // facet is complete.
    while (numbers.size() % 9 != 0)
        numbers.push_back("1");
    std::string text = "solid sweep\n";
    for (std::size_t i = 0; i < numbers.size(); i += 3) {
        // Each pass writes one vertex: i % 9 is 0 for the first of a facet, which opens it, and 6
        // for the third, which closes it.
        if (i % 9 == 0)
            text += "facet normal 0 0 0\nouter loop\n";
        text += "vertex " + numbers[i] + " " + numbers[i + 1] + " " + numbers[i + 2] + "\n";
        if (i % 9 == 6)
            text += "endloop\nendfacet\n";
    }
    TestModel model;
    ASSERT_EQ(reader.Load(folder.Write("sweep.stl", text), model), 1);
    ASSERT_EQ(model.vertices.size(), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Goes through double on purpose. Rounding straight to float can give another result near
        // a halfway point.
        float expected = static_cast<float>(std::strtod(numbers[i].c_str(), nullptr));
        float got = model.vertices[i];
        // Comparing bytes also tells -0 from 0, which == would not.
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << numbers[i];
    }
}

// Each coordinate is the number of its own token: white space that is no
// delimiter (a vertical tab) never joins a token to the next.
TEST_F(StlImportTest, EachCoordinateIsItsOwnToken)
{
    TestModel model;
    // In the first vertex the vertical tab stands alone and reads as 0, so 7 and 8 follow and the
    // 9 is dropped. In the second it leads the token "\v5" and is skipped like white space, giving
    // 5.
    ASSERT_EQ(reader.Load(folder.Write("v.stl", "solid\nfacet\nvertex \v 7 8 9\nvertex \v5 1 2\n"
                                                "vertex 1 2 3\nendfacet\n"),
                          model),
              1);
    EXPECT_EQ(model.Vertex(0), (Point{0, 7, 8}));
    EXPECT_EQ(model.Vertex(1), (Point{5, 1, 2}));
}

// A byte below 9 anywhere makes the file binary, also past the reader's
// first buffer and in a last line without a line end (the bytes are
// checked a buffer at a time ahead of the lines).
TEST_F(StlImportTest, ControlByteFarIntoALargeTextFile)
{
    std::string text = "solid big\n";
    while (text.size() < 3'000'000)
        text += "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\n";
    text += "endsolid big";
    TestModel model;
    // The unmarked text has to load first, so that the failures below can only come from the one
    // changed byte.
    EXPECT_EQ(reader.Load(folder.Write("clean.stl", text), model), 1);
    // The places are just below 1 MiB, far into the text, and the very last byte, which no line
    // end follows.
    for (std::size_t at : {std::size_t{1'048'570}, std::size_t{2'500'001}, text.size() - 1}) {
        std::string marked = text;
        // 8 is the highest value that counts as binary; 9 is the tab, which text may contain.
        marked[at] = '\x08';
        EXPECT_EQ(reader.Load(folder.Write("marked.stl", marked), model), -1) << at;
    }
}
