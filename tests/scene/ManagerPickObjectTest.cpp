// The base pick manager: toggling, the pick filter rules, resetting,
// withdrawing picks and its settings.
#include "FakeRenderingObject.h"
#include "SceneFixture.h"
#include "scene/SettingsProfile.h"

#include <gtest/gtest.h>

namespace {

// Builds the pick that a hit on `object` with this name stack would give, the count taken from the
// stack itself. In these tests {1, 1024} stands for the whole object, and a longer stack such as
// {1, 1024, 4, 2} for one element of it.
std::unique_ptr<CPickObject> Pick(CRenderingObject* object, std::vector<std::uint32_t> names)
{
    auto pick = std::make_unique<CPickObject>();
    pick->SetRenderingObject(object);
    CPickInformation hit;
    hit.SetHit(static_cast<std::uint32_t>(names.size()), 0, 0, names.data());
    pick->SetInformation(hit);
    return pick;
}

}  // namespace

TEST_F(SceneTest, TogglingTheSameWholeObjectTwiceUnpicksIt)
{
    CFakeRenderingObject object;
    m_picks->TogglePickObject(Pick(&object, {1, 1024}));
    EXPECT_EQ(object.GetState(), ROS_SELECTED);
    ASSERT_EQ(m_picks->GetPicks().GetSize(), 1u);
    // This is a new CPickObject with the same object and names, so the manager has to match picks
    // by content; comparing pointers would leave two picks in the list.
    m_picks->TogglePickObject(Pick(&object, {1, 1024}));
    EXPECT_TRUE(m_picks->GetPicks().IsEmpty());
    EXPECT_EQ(object.GetState(), ROS_NORMAL);
    // Toggling null must be accepted and add nothing.
    m_picks->TogglePickObject(nullptr);
    EXPECT_TRUE(m_picks->GetPicks().IsEmpty());
}

TEST_F(SceneTest, BaseToggleHasNoMaximum)
{
    CFakeRenderingObject object;
    // The maximum is set to 1, yet the three picks below all stay: the base toggle does not
    // enforce it. The last name differs in each pick, so none of them unpicks another.
    m_picks->SetPickFilter(PEK_FACE, 1, 0, 0);
    for (std::uint32_t i = 0; i < 3; ++i)
        m_picks->TogglePickObject(Pick(&object, {1, 1024, 4, i}));
    EXPECT_EQ(m_picks->GetPicks().GetSize(), 3u);
    EXPECT_EQ(object.GetState(), ROS_NORMAL);  // element picks leave the state alone
}

TEST_F(SceneTest, PickFilterRules)
{
    // The first two rows differ only in the point-on-element switch: with it on, filter 1 widens
    // to 7, showing goes off and nearest comes on, whatever was passed. The model filters gain the
    // bit 0x400 (0x1000 becomes 0x1400), while 0xE00 already has it and stays. The face row passes
    // through unchanged although the switch is on.
    const struct {
        int filter, maximum;
        std::uint8_t show, nearest, enablePointOnElement;
        int expectedFilter;
        bool expectedShow, expectedNearest, expectedPointOnElement;
    } cases[] = {
        {PEK_POINT, 1, 1, 0, 1, 7, false, true, true},        // point rule, "要素上任意点ピック" on
        {PEK_POINT, 1, 1, 0, 0, 1, true, false, false},       // point rule, off
        {0x1000, 1, 0, 0, 1, 0x1400, false, false, false},    // models through shape models
        {0x1800, 0, 1, 1, 1, 0x1C00, false, false, false},
        {0xE00, 1, 0, 0, 1, 0xE00, false, false, false},
        {PEK_FACE, 2, 1, 0, 1, 4, true, false, false},
    };
    for (const auto& c : cases) {
        m_picks->EnablePickPointOnElement = c.enablePointOnElement;
        m_picks->SetPickFilter(c.filter, c.maximum, c.show, c.nearest);
        EXPECT_EQ(m_picks->GetPickFilter(), c.expectedFilter) << c.filter;
        EXPECT_EQ(m_picks->GetMaxPicks(), c.maximum);
        EXPECT_EQ(m_picks->GetShowPickableKinds(), c.expectedShow) << c.filter;
        EXPECT_EQ(m_picks->GetTakeNearest(), c.expectedNearest) << c.filter;
        EXPECT_EQ(m_picks->GetPointOnElement(), c.expectedPointOnElement) << c.filter;
    }
}

TEST_F(SceneTest, ResetPickClearsEverythingButTheFilter)
{
    CFakeRenderingObject object;
    m_picks->SetPickFilter(0xE00, 1, 0, 0);
    m_picks->TogglePickObject(Pick(&object, {1, 1024}));
    // The candidates, their index, the candidate pick and an overlay are all filled first, so that
    // the checks after the reset cannot pass on state that was empty anyway.
    m_picks->GetCandidates().push_back(CPickInformation());
    m_picks->SetCandidateIndex(1);
    m_picks->SetCandidatePick(Pick(&object, {1, 1024, 4, 2}));
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(TQvVector3f()));
    m_picks->ResetPick();
    EXPECT_TRUE(m_picks->GetPicks().IsEmpty());
    EXPECT_TRUE(m_picks->GetCandidates().empty());
    EXPECT_EQ(m_picks->GetCandidateIndex(), 0);
    EXPECT_EQ(m_picks->GetCandidatePick(), nullptr);
    EXPECT_TRUE(m_overlays->GetList().IsEmpty());
    // The whole-object pick had selected the object, so the reset must also restore its state, not
    // just empty the list.
    EXPECT_EQ(object.GetState(), ROS_NORMAL);
    EXPECT_EQ(m_picks->GetPickFilter(), 0xE00);
    // The base manager takes up no mode: asking for 21 returns 0 and the mode still reads 0.
    EXPECT_EQ(m_picks->SetPickMode(21), 0);
    EXPECT_EQ(m_picks->GetPickMode(), 0);
}

TEST_F(SceneTest, BaseRemovesOnlyTheCandidateOfTheGivenObject)
{
    CFakeRenderingObject object;
    CFakeRenderingObject other;
    m_picks->SetCandidatePick(Pick(&object, {1, 1024, 4, 2}));
    // Another object's removal must leave the candidate alone; the match is on the rendering
    // object, without giving any names.
    m_picks->RemoveCandidatePick(&other);
    EXPECT_NE(m_picks->GetCandidatePick(), nullptr);
    m_picks->RemoveCandidatePick(&object);
    EXPECT_EQ(m_picks->GetCandidatePick(), nullptr);
}

TEST_F(SceneTest, PickManagerSettingsRoundTrip)
{
    EXPECT_EQ(ColorValueOf(m_picks->SelectedColor), MakeColorValue(255, 128, 255));
    m_picks->LoadSaveSettings(false);  // a fresh profile keeps the defaults
    EXPECT_EQ(ColorValueOf(m_picks->HighlightedColor), MakeColorValue(255, 255, 0));
    EXPECT_EQ(m_picks->EnablePickPointOnElement, 1);
    m_picks->SelectedColor[1] = 7;
    m_picks->EnablePickPointOnElement = 0;
    // Passing true saves and false loads.
    m_picks->LoadSaveSettings(true);
    {
        // The block ends this profile's life before a manager loads the same section again.
        CSettingsProfile profile(QStringLiteral("ManagerPickObject"));
        EXPECT_EQ(profile.GetInt(QStringLiteral("SelectedColor[1]"), 0), 7u);
        profile.WriteInt(QStringLiteral("HighlightedColor[2]"), 9);
    }
    // Destroyed first, because a plain assignment would construct the new manager while the old
    // one is still alive.
    m_picks.reset();
    m_picks = std::make_unique<CManagerPickObject>();
    m_picks->LoadSaveSettings(false);
    // The 7 comes from the manager's own save, and the 9 below from the value written straight to
    // the profile, so both ways in are covered.
    EXPECT_EQ(ColorValueOf(m_picks->SelectedColor), MakeColorValue(255, 7, 255));
    EXPECT_EQ(ColorValueOf(m_picks->HighlightedColor), MakeColorValue(255, 255, 9));
    EXPECT_EQ(m_picks->EnablePickPointOnElement, 0);
    // A stored 5 must load as 1: the switch is brought to zero or one, not copied.
    CSettingsProfile(QStringLiteral("ManagerPickObject")).WriteInt(QStringLiteral("EnablePickPointOnElement_menu"), 5);
    m_picks->LoadSaveSettings(false);
    EXPECT_EQ(m_picks->EnablePickPointOnElement, 1);
}
