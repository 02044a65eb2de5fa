// Whole programs: the fixtures in tests/data/nc and the shipped examples.
#include "core/NcReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string DataFile(const char* name)
{
    return std::string(VESK_TEST_DATA_DIR) + "/nc/" + name;
}

bool Finite(const TQvVector3f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(NcPrograms, CrLfFileWithLongAndBlankLines)
{
    // A blank line still makes a code, with its text kept as it stands, so indexes into the array
    // follow the pieces of the file.
    CQvNcCodePtrArray array;
    ASSERT_EQ(LoadNcFile(DataFile("structure-crlf.nc").c_str(), &array, nullptr), NC_READ_LOADED);
    ASSERT_EQ(array.size(), 6u);
    EXPECT_EQ(std::string(array[0]->Text).size(), 258u);
    EXPECT_STREQ(array[1]->Text, "");
    EXPECT_STREQ(array[2]->Text, "   ");
    EXPECT_EQ(std::string(array[3]->Text).size(), 259u);
    // The rest of the long line is read as a block of its own.
    EXPECT_EQ(std::string(array[4]->Text).size(), 35u);
    // The 35 bytes cut off from the long line carry words that move the tool, and the move shows
    // in this code's end point.
    EXPECT_EQ(array[4]->EndPoint, TQvVector3f(5, 0, 200));
    EXPECT_STREQ(array[5]->Text, "G02 X1. Y0. I-1.");
    EXPECT_EQ(array[5]->GetType(), NCT_ARC);
}

TEST(NcPrograms, HostileValuesNeverReachTheCodes)
{
    CQvNcCodePtrArray array;
    ASSERT_EQ(LoadNcFile(DataFile("hostile.nc").c_str(), &array, nullptr), NC_READ_LOADED);
    ASSERT_EQ(array.size(), 15u);
    for (const CQvNcCode* code : array) {
        EXPECT_TRUE(Finite(code->EndPoint)) << code->Text;
        EXPECT_TRUE(std::isfinite(code->Feedrate)) << code->Text;
        // The cast gives null for codes that are not arcs, so only arcs get the checks on centre,
        // radius, angles and points.
        if (auto* arc = dynamic_cast<const CQvNcCodeArc*>(code)) {
            EXPECT_TRUE(Finite(arc->Center)) << code->Text;
            EXPECT_TRUE(std::isfinite(arc->Radius)) << code->Text;
            EXPECT_TRUE(std::isfinite(arc->StartAngle) && std::isfinite(arc->SweepAngle)) << code->Text;
            // However large the radius, an arc is split into no more than 10000 points.
            EXPECT_LE(arc->Points.size(), 10000u);
            for (const TQvVector3f& p : arc->Points)
                ASSERT_TRUE(Finite(p)) << code->Text;
        }
    }
    // Offsets whose centre or radius would overflow are read as none.
    const auto* overflowing = dynamic_cast<const CQvNcCodeArc*>(array[8]);
    // The test must stop here on null, since the next lines read through the pointer.
    ASSERT_NE(overflowing, nullptr);
    // With no offsets the centre falls on the start point, which is the end point of the code
    // before, and the radius is 0.
    EXPECT_EQ(overflowing->Center, array[7]->EndPoint);
    EXPECT_EQ(overflowing->Radius, 0.0f);
    TQvVector3f min, max;
    array.GetBoundingBox(min, max);
    EXPECT_TRUE(Finite(min) && Finite(max));
}

// Every example loads, and every arc in it ends on its circle.
TEST(NcPrograms, ExamplesLoadWithConsistentArcs)
{
    // Counted so that an empty folder cannot pass as success.
    int programs = 0;
    for (const auto& entry : fs::directory_iterator(VESK_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".nc")
            continue;
        ++programs;
        CQvNcCodePtrArray array;
        ASSERT_EQ(LoadNcFile(entry.path().c_str(), &array, nullptr), NC_READ_LOADED) << entry.path();
        int arcs = 0;
        for (const CQvNcCode* code : array) {
            if (auto* arc = dynamic_cast<const CQvNcCodeArc*>(code)) {
                ++arcs;
                // The distance is measured in the arc's own plane only. A helix also moves along
                // the third axis, and that travel must not count as a radius error.
                const NcPlaneAxes axes = GetNcPlaneAxes(arc->ModalFlags);
                const float a = NcAxis(arc->EndPoint, axes.first) - NcAxis(arc->Center, axes.first);
                const float b = NcAxis(arc->EndPoint, axes.second) - NcAxis(arc->Center, axes.second);
                // The radius comes from the offset between start and centre, so the start lies on
                // the circle anyway; only the programmed end can miss it.
                EXPECT_NEAR(std::hypot(a, b), arc->Radius, 1e-3) << entry.path() << ": " << arc->Text;
                // A full turn with no offsets has its end on its centre, and the check above would
                // pass with 0 against 0.
                EXPECT_GT(arc->Radius, 0.0f) << arc->Text;
            }
        }
        EXPECT_GT(arcs, 0) << entry.path();
    }
    EXPECT_GE(programs, 3);
}

TEST(NcPrograms, BracketExampleBoxAndLengths)
{
    CQvNcCodePtrArray array;
    ASSERT_EQ(LoadNcFile(VESK_EXAMPLES_DIR "/bracket.nc", &array, nullptr), NC_READ_LOADED);
    TQvVector3f min, max;
    array.GetBoundingBox(min, max);
    EXPECT_EQ(min, TQvVector3f(-10, -10, -6));
    // The box includes the start height of 200, far above the part, while the lowest Z of -6 is
    // the three turns falling 2 each.
    EXPECT_EQ(max, TQvVector3f(105, 65, 200));
    float lengths[4];
    array.GetLengths(lengths);
    // G02: four outline corners of radius 15, and per bore three helical
    // turns of radius 5 falling 2 and one flat turn.
    const double corners = 4 * (M_PI / 2) * 15;
    // One helical turn is sqrt(2² + (10π)²), about 31.480, so a bore is 3 × 31.480 + 31.416, about
    // 125.855. Two bores and the corners' 94.248 give about 345.957.
    const double bores = 2 * (3 * std::sqrt(4 + std::pow(10 * M_PI, 2)) + 10 * M_PI);
    EXPECT_NEAR(lengths[2], corners + bores, 1e-3);
    EXPECT_EQ(lengths[3], 0.0f);
}

}  // namespace
