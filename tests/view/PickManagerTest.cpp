// The program's pick manager: filters derived from the pick mode, the pick
// list's maximum, un-picking, reports and the candidate pick.
#include "FakeReportSink.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "tests/scene/FakeRenderingObject.h"

#include <gtest/gtest.h>

namespace {

using M = CVesk3DManagerPickObject;
using Writes = std::vector<std::pair<CPickReportSink::ReportDialog, std::size_t>>;
constexpr auto kMeasure = CPickReportSink::RD_MEASURE;
constexpr auto kElement = CPickReportSink::RD_ELEMENTPROPERTY;

// The tests drive m_picks directly and read the outcome back from three places: the overlay list,
// the text and write log of the fake sink, and the two counters fed by the hooks.
class PickManager : public ::testing::Test {
protected:
    // The hooks are installed after the counters exist and start at 0, so whatever m_picks does
    // during its own construction is not counted.
    PickManager()
    {
        m_picks.HideDecisionDialogHook = [this] { ++hides; };
        m_picks.CrossSectionPickHook = [this] { ++crossSectionPicks; };
    }

    // A pick of `object` with the given names.
    std::unique_ptr<CPickObject> MakePick(CRenderingObject* object, std::initializer_list<std::uint32_t> names)
    {
        // The number of names decides what is picked: {id, 1024} stands for the whole object,
        // while four names go down to one element, with its kind in names[2] and its index in
        // names[3].
        auto pick = std::make_unique<CPickObject>();
        CPickInformation info;
        std::vector<std::uint32_t> list(names);
        info.SetHit(static_cast<std::uint32_t>(list.size()), 0, 0, list.data());
        pick->SetRenderingObject(object);
        pick->SetInformation(info);
        return pick;
    }

    // The overlay serves as a marker: a test adds it and later looks whether the list was emptied.
    void AddOverlay()
    {
        m_overlays.GetList().Append(std::make_unique<CDisplayObject>(TQvVector3f(1, 2, 3)));
    }

    // Built in the start-up order, destroyed in reverse.
    M m_picks;
    CManagerTemporaryObject m_overlays;
    CFakeReportSink m_sink{m_picks};
    int hides = 0;
    int crossSectionPicks = 0;
};

TEST_F(PickManager, ModesDeriveTheirFilters)
{
    // The first two rows share a mode and differ in the menu flag: with it on, the filter is 7,
    // which is 1 + 2 + 4, and with it off it is 1. PM_TRANSLATE and PM_SELECT run with the flag on
    // and still expect pointOnElement to be false, so the flag alone does not switch it on.
    const struct {
        int mode;
        std::uint8_t pointOnElementMenu;
        int filter, maximum;
        bool show, nearest, pointOnElement;
    } cases[] = {
        {M::PM_MEASURE_COORDINATE, 1, 7, 1, false, true, true},
        {M::PM_MEASURE_COORDINATE, 0, 1, 1, true, false, false},
        {M::PM_MEASURE_ANGLE3POINTS, 0, 1, 3, true, false, false},
        {M::PM_TRANSLATE, 1, 0x1400, 1, false, false, false},
        {M::PM_MINMAX, 1, 0x1C00, 0, false, false, false},
        {M::PM_ELEMENT_OBJECT, 1, 0xE00, 1, false, false, false},
        {M::PM_MEASURE_ANGLE2FACES, 1, 4, 2, true, false, false},
        {M::PM_DELETEFACET, 1, 4, 0, false, false, false},
        {M::PM_SELECT, 1, 7, 1, false, true, false},
        {M::PM_ELEMENT_LINE, 1, 2, 1, true, false, false},
        {M::PM_NONE, 1, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        m_picks.EnablePickPointOnElement = c.pointOnElementMenu;
        // Setting the mode already in force changes nothing, so the detour through PM_NONE makes
        // each row a real mode change. The flag is set beforehand because the filter is derived
        // from it when the mode is set.
        m_picks.SetPickMode(M::PM_NONE);
        m_picks.SetPickMode(c.mode);
        EXPECT_EQ(m_picks.GetPickMode(), c.mode);
        EXPECT_EQ(m_picks.GetPickFilter(), c.filter) << c.mode;
        EXPECT_EQ(m_picks.GetMaxPicks(), c.maximum) << c.mode;
        EXPECT_EQ(m_picks.GetShowPickableKinds(), c.show) << c.mode;
        EXPECT_EQ(m_picks.GetTakeNearest(), c.nearest) << c.mode;
        EXPECT_EQ(m_picks.GetPointOnElement(), c.pointOnElement) << c.mode;
    }
    m_picks.SetPickMode(M::PM_MEASURE_ANGLE2FACES);
    EXPECT_EQ(m_picks.SetPickMode(99), M::PM_MEASURE_ANGLE2FACES);  // an unknown mode keeps the filter
    EXPECT_EQ(m_picks.GetPickFilter(), 4);
    EXPECT_EQ(m_picks.GetMaxPicks(), 2);
}

TEST_F(PickManager, SettingTheCurrentModeKeepsThePicks)
{
    CFakeRenderingObject object;
    m_picks.SetPickMode(M::PM_DELETEFACET);
    // The table above expects maximum 0 for this mode, yet the pick stays in the list, so 0 does
    // not mean that no pick is allowed.
    m_picks.TogglePickObject(MakePick(&object, {static_cast<std::uint32_t>(object.GetObjectId()), 1024, 4, 1}));
    // Sampled after the pick, so the comparisons below count just the hides that the mode changes
    // cause.
    const int hidesBefore = hides;
    EXPECT_EQ(m_picks.SetPickMode(M::PM_DELETEFACET), M::PM_DELETEFACET);
    EXPECT_EQ(m_picks.GetPicks().GetSize(), 1u);
    EXPECT_EQ(hides, hidesBefore);
    m_picks.SetPickMode(M::PM_NONE);
    EXPECT_TRUE(m_picks.GetPicks().IsEmpty());
    EXPECT_EQ(hides, hidesBefore + 1);
}

TEST_F(PickManager, AFullListIsClearedBeforeANewPickButNotForAnUnpick)
{
    // Elements 1 and 2 fill the list. A third pick of element 3 clears it together with the
    // overlays and leaves {3}; a third pick of element 1 matches an entry, so that entry goes, {2}
    // is left and the overlay stays.
    const struct {
        std::uint32_t third;      // element of the third pick
        std::uint32_t remaining;  // element of the one pick left
        bool overlaysCleared;
    } cases[] = {{3, 3, true}, {1, 2, false}};
    // With the measure dialog closed no report touches the overlays.
    m_sink.open[kMeasure] = false;
    for (const auto& c : cases) {
        CFakeRenderingObject object;
        const std::uint32_t id = static_cast<std::uint32_t>(object.GetObjectId());
        m_picks.SetPickMode(M::PM_NONE);
        m_picks.SetPickMode(M::PM_MEASURE_DISTANCE);
        m_picks.TogglePickObject(MakePick(&object, {id, 1024, 1, 1}));
        m_picks.TogglePickObject(MakePick(&object, {id, 1024, 1, 2}));
        AddOverlay();
        m_picks.TogglePickObject(MakePick(&object, {id, 1024, 1, c.third}));
        // Both rows end with one pick, so the size cannot tell them apart; the element index below
        // does. The assertion also guards the access to index 0.
        ASSERT_EQ(m_picks.GetPicks().GetSize(), 1u) << c.third;
        EXPECT_EQ(m_picks.GetPicks()[0].GetInformation().names[3], c.remaining);
        EXPECT_EQ(m_overlays.GetList().IsEmpty(), c.overlaysCleared);
        EXPECT_TRUE(m_sink.writes.empty());
        // Drops the picks while the object they refer to is still alive, since it is destroyed at
        // the end of this pass.
        m_picks.ResetPick();
    }
}

TEST_F(PickManager, PickingAWholeObjectTwiceUnpicksIt)
{
    CFakeRenderingObject object;
    const std::uint32_t id = static_cast<std::uint32_t>(object.GetObjectId());
    m_picks.SetPickMode(M::PM_ELEMENT_OBJECT);
    m_picks.TogglePickObject(MakePick(&object, {id, 1024}));
    EXPECT_EQ(object.GetState(), ROS_SELECTED);
    m_picks.TogglePickObject(MakePick(&object, {id, 1024}));
    EXPECT_TRUE(m_picks.GetPicks().IsEmpty());
    EXPECT_EQ(object.GetState(), ROS_NORMAL);
    // An un-pick is reported too, with a count of 0. The null pick below must add no third entry.
    const Writes expected = {{kElement, 1}, {kElement, 0}};
    EXPECT_EQ(m_sink.writes, expected);
    m_picks.TogglePickObject(nullptr);
    EXPECT_EQ(m_sink.writes.size(), 2u);
}

TEST_F(PickManager, CrossSectionModeHandsThePickToItsDialog)
{
    CFakeRenderingObject object;
    m_picks.SetPickMode(M::PM_CROSSSECTION);
    // The hook takes the place of a report here: one call to it and no write to the sink.
    m_picks.TogglePickObject(MakePick(&object, {static_cast<std::uint32_t>(object.GetObjectId()), 1024, 1, 0}));
    EXPECT_EQ(crossSectionPicks, 1);
    EXPECT_TRUE(m_sink.writes.empty());
}

TEST_F(PickManager, DestroyingAnyObjectDropsTheCandidateAndHidesTheDialog)
{
    CFakeRenderingObject candidateObject;
    m_picks.SetCandidatePick(MakePick(&candidateObject, {static_cast<std::uint32_t>(candidateObject.GetObjectId()), 1024}));
    // The sample is taken once the candidate is set. candidateObject outlives the checks, so it is
    // the destruction of the other object that drops the candidate.
    const int hidesBefore = hides;
    { CFakeRenderingObject unrelated; }
    EXPECT_EQ(m_picks.GetCandidatePick(), nullptr);
    EXPECT_EQ(hides, hidesBefore + 1);
    { CFakeRenderingObject another; }
    EXPECT_EQ(hides, hidesBefore + 1);  // no candidate: nothing to hide
}

TEST_F(PickManager, GetInstanceIsTheProgramsManager)
{
    EXPECT_EQ(M::GetInstance(), &m_picks);
}

}  // namespace
