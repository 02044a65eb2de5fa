// Pick records: equality and ordering of hits and picks, what a pick does
// to its object when it goes, and the pick list.
#include "FakeRenderingObject.h"
#include "SceneFixture.h"
#include "scene/PickObjectPtrArray.h"

#include <gtest/gtest.h>

namespace {

CPickInformation Hit(std::initializer_list<std::uint32_t> names, std::uint32_t minDepth = 0)
{
    // The one depth serves as both minimum and maximum, as most tests here care about the names
    // alone.
    CPickInformation hit;
    const std::vector<std::uint32_t> list(names);
    hit.SetHit(static_cast<std::uint32_t>(list.size()), minDepth, minDepth, list.data());
    return hit;
}

std::unique_ptr<CPickObject> Pick(CRenderingObject* object, std::initializer_list<std::uint32_t> names)
{
    auto pick = std::make_unique<CPickObject>();
    pick->SetRenderingObject(object);
    pick->SetInformation(Hit(names));
    return pick;
}

}  // namespace

TEST(PickInformation, EqualityIgnoresDepthsAndUnusedNames)
{
    EXPECT_EQ(Hit({5, 1024, 4, 7}, 10), Hit({5, 1024, 4, 7}, 99999));
    // The name count takes part in equality, so an extra name makes two hits differ even when its
    // value is 0.
    EXPECT_FALSE(Hit({5, 1024, 4, 7}) == Hit({5, 1024, 4, 7, 0}));
    EXPECT_FALSE(Hit({5, 1024, 4, 7}) == Hit({5, 1024, 4, 8}));
    EXPECT_EQ(CPickInformation(), CPickInformation());
    EXPECT_EQ(CPickInformation().maxDepth, 1.0f);
}

TEST(PickInformation, KeepsAtMostTenNamesAndScalesDepths)
{
    std::uint32_t names[12];
    for (std::uint32_t i = 0; i < 12; ++i)
        names[i] = i + 1;
    CPickInformation hit;
    // Twelve names are offered and the last two are dropped. Depths are divided by 2^31:
    // 0x80000000 gives exactly 1, and 0xFFFFFFFF gives just under 2, which rounds to 2.0 as a
    // float.
    hit.SetHit(12, 0x80000000u, 0xFFFFFFFFu, names);
    EXPECT_EQ(hit.nameCount, 10u);
    EXPECT_EQ(hit.names[9], 10u);
    EXPECT_EQ(hit.minDepth, 1.0f);
    EXPECT_EQ(hit.maxDepth, 2.0f);
}

TEST_F(SceneTest, PicksOrderByCountThenNamesUnsigned)
{
    CFakeRenderingObject object;
    // The first differing name decides: 7 against 8 in fourth place puts `a` before `b`, although
    // its fifth name is the larger one. The name count goes before any name, so `whole` with two
    // names precedes `a` with five.
    const auto a = Pick(&object, {5, 1024, 4, 7, 1});
    const auto b = Pick(&object, {5, 1024, 4, 8, 0});
    const auto whole = Pick(&object, {5, 1024});
    const auto high = Pick(&object, {0x80000000u, 1024});
    EXPECT_TRUE(*a < *b);
    EXPECT_TRUE(*whole < *a);
    // Taken as signed, 0x80000000 would be negative and `high` would come first.
    EXPECT_TRUE(*whole < *high);  // names compare unsigned
    EXPECT_FALSE(*b < *a);
    EXPECT_TRUE(IsEquivalentPick(*a, *Pick(&object, {5, 1024, 4, 7, 1})));
}

TEST_F(SceneTest, PicksWithExactPointsAreEquivalentOnlyToThemselves)
{
    CFakeRenderingObject object;
    auto a = Pick(&object, {5, 1024, 4, 7});
    auto b = Pick(&object, {5, 1024, 4, 7});
    // Both exact points have the same coordinates, yet the picks are not equivalent, so the points
    // count by identity and not by position.
    a->SetExactPoint(std::make_unique<CDisplayObject>(TQvVector3f(1, 2, 3)));
    b->SetExactPoint(std::make_unique<CDisplayObject>(TQvVector3f(1, 2, 3)));
    EXPECT_FALSE(IsEquivalentPick(*a, *b));
    EXPECT_TRUE(IsEquivalentPick(*a, *a));
    EXPECT_TRUE(*Pick(&object, {5, 1024, 4, 7}) < *a);  // none orders first
}

TEST_F(SceneTest, DeletingAWholeObjectPickReturnsItsObjectToNormal)
{
    CFakeRenderingObject object;
    object.SetState(ROS_SELECTED);
    // The temporary pick is destroyed right here. With four names it stands for an element, and
    // its object keeps its state. The pick with only two names further down stands for the whole
    // object and sets it back to normal.
    Pick(&object, {5, 1024, 4, 7}).reset();
    EXPECT_EQ(object.GetState(), ROS_SELECTED);
    Pick(&object, {5, 1024}).reset();
    EXPECT_EQ(object.GetState(), ROS_NORMAL);
}

TEST_F(SceneTest, PickPointComesFromTheExactPointOrTheObject)
{
    CFakeRenderingObject object;
    TQvVector3f point;
    // Without an exact point the object is asked, and it turns these names into (4, 0, 0). Once an
    // exact point is set, it takes precedence.
    auto pick = Pick(&object, {5, 1024, 1, 4});
    ASSERT_TRUE(pick->GetPoint(point));
    EXPECT_EQ(point, TQvVector3f(4, 0, 0));
    pick->SetExactPoint(std::make_unique<CDisplayObject>(TQvVector3f(1, 2, 3)));
    ASSERT_TRUE(pick->GetPoint(point));
    EXPECT_EQ(point, TQvVector3f(1, 2, 3));
    // A display object built from a vertex list is no single point, so GetPoint fails. It does not
    // fall back to the object, which could have answered.
    pick->SetExactPoint(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{{1, 1, 1}}));
    EXPECT_FALSE(pick->GetPoint(point));
}

TEST_F(SceneTest, PickListFindsRemovesAndWithdraws)
{
    // The objects are declared before the list and so outlive it. This order matters because a
    // pick can change the state of its object when it is destroyed.
    CFakeRenderingObject first;
    CFakeRenderingObject second;
    CPickObjectPtrArray picks;
    picks.Append(Pick(&first, {1, 1024, 4, 0}));
    picks.Append(Pick(&second, {2, 1024}));
    picks.Append(Pick(&first, {1, 1024, 4, 3}));
    second.SetState(ROS_SELECTED);
    // The result is an index into the list, and a pick that is not found gives the list's size, 3
    // in the next check.
    EXPECT_EQ(picks.FindEquivalentPick(*Pick(&first, {1, 1024, 4, 3})), 2u);
    EXPECT_EQ(picks.FindEquivalentPick(*Pick(&first, {1, 1024, 4, 9})), 3u);
    // Removes the picks at 0 and 2, which are not neighbours, and the one between them moves to
    // index 0.
    picks.RemoveObjectPicks(&first);
    ASSERT_EQ(picks.GetSize(), 1u);
    EXPECT_EQ(picks[0].GetRenderingObject(), &second);
    // The remaining pick has two names, so deleting it returns `second` from selected to normal.
    picks.RemoveAll();
    EXPECT_TRUE(picks.IsEmpty());
    EXPECT_EQ(second.GetState(), ROS_NORMAL);
}
