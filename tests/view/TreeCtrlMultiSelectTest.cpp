// The multi-selecting tree driven with synthetic mouse and key events:
// selection rules, check boxes, drag reordering and the drop hit test.
#include "scene/TreeCtrlMultiSelectMoveBranch.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Tree = CTreeCtrlMultiSelectMoveBranch;

// Roots A, B, C, D, each carrying data 1..4; B is unchecked and holds an
// expanded child b1 (data 21) with a grandchild (data 211).
class TreeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 4; ++i)
            roots[i] = AddItem(nullptr, QString(QChar('A' + i)), i + 1);
        b1 = AddItem(roots[1], "b1", 21);
        AddItem(b1, "b1x", 211);
        c1 = AddItem(roots[2], "c1", 31);
        Tree::SetCheck(roots[1], false);
        // With B, b1 and C expanded the visible rows run A, B, b1, b1x, C, c1, D. The arrow key
        // and drop tests depend on this order.
        roots[1]->setExpanded(true);
        b1->setExpanded(true);
        roots[2]->setExpanded(true);
        tree.resize(300, 400);
        tree.show();
        // Row rectangles, hit tests and mouse positions are all taken from the laid-out widget, so
        // no test may start before the window is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // The item goes in as the last child of the parent, or as the last root when parent is null.
    // The tree owns it from then on, and the returned pointer is only borrowed.
    QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& text, quintptr data)
    {
        auto* item = new QTreeWidgetItem(QStringList(text));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tree.InsertItemAtForTest(item, parent);
        Tree::SetCheck(item, true);
        Tree::SetItemData(item, data);
        return item;
    }

    // A point on the given part of the item's row.
    QPoint PointOn(QTreeWidgetItem* item, int part)
    {
        const QRect row = tree.visualItemRect(item);
        // The scan starts at the viewport's left edge and not at the row rectangle, because the
        // expand button lies in the indentation to the left of that rectangle.
        for (int x = 0; x < tree.viewport()->width(); ++x) {
            int hit = 0;
            const QPoint p(x, row.center().y());
            // The first matching pixel is the left edge of the part, so the point is moved two
            // pixels inwards.
            if (tree.HitTest(p, &hit) == item && hit == part)
                return p + QPoint(2, 0);
        }
        // ADD_FAILURE records the error without stopping the test, so the caller goes on with the
        // point (0, 0).
        ADD_FAILURE() << "no such part on " << item->text(0).toStdString();
        return {};
    }

    // Press and release come at the same point with no move between them, so this never drags. The
    // release is part of the click because some selection changes wait for it.
    void Click(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers = {}, int part = Tree::TVHT_ONITEMLABEL)
    {
        const QPoint p = PointOn(item, part);
        QTest::mousePress(tree.viewport(), Qt::LeftButton, modifiers, p);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, modifiers, p);
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = {})
    {
        // Keys go to the tree itself, whereas mouse events go to its viewport.
        QTest::keyClick(&tree, static_cast<Qt::Key>(key), modifiers);
    }

    // Names are compared instead of pointers, so the order can be checked after a move without
    // relying on the items in roots.
    std::vector<QString> RootOrder() const
    {
        std::vector<QString> order;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            order.push_back(tree.topLevelItem(i)->text(0));
        return order;
    }

    // Without the recursive flag findItems looks at top-level items only. Tests use this after a
    // move to get the current item for a name, and get null if no root has it.
    QTreeWidgetItem* Root(const QString& text) const
    {
        const auto found = tree.findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Selected bits agree with the selection set.
    void ExpectSelection(std::initializer_list<QTreeWidgetItem*> expected)
    {
        // Sets are used because the order of selection does not matter, only that the tree's own
        // set and Qt's selected items hold the same members.
        std::set<QTreeWidgetItem*> want(expected);
        EXPECT_EQ(tree.GetSelection(), want);
        std::set<QTreeWidgetItem*> shown;
        for (QTreeWidgetItem* item : tree.selectedItems())
            shown.insert(item);
        EXPECT_EQ(shown, want);
    }

    // The fixture reaches InsertItemAt through this subclass. TVI_LAST keeps siblings in the order
    // in which they were added.
    class TestTree : public Tree {
    public:
        void InsertItemAtForTest(QTreeWidgetItem* item, QTreeWidgetItem* parent)
        {
            InsertItemAt(item, parent, TVI_LAST);
        }
    };

    TestTree tree;
    QTreeWidgetItem* roots[4] = {};
    QTreeWidgetItem* b1 = nullptr;
    QTreeWidgetItem* c1 = nullptr;
};

TEST_F(TreeFixture, ClicksSelectSiblingsOnly)
{
    Click(roots[0]);
    ExpectSelection({roots[0]});
    EXPECT_EQ(tree.currentItem(), roots[0]);
    Click(roots[2], Qt::ControlModifier);
    ExpectSelection({roots[0], roots[2]});
    Click(b1, Qt::ControlModifier);  // another parent: ignored
    ExpectSelection({roots[0], roots[2]});
    Click(b1, Qt::ShiftModifier);
    ExpectSelection({roots[0], roots[2]});
    // A plain click sets the anchor for later Shift clicks. B to D takes in B, C and D but not the
    // rows b1, b1x and c1 between them, since a range holds siblings only.
    Click(roots[1]);
    Click(roots[3], Qt::ShiftModifier);
    ExpectSelection({roots[1], roots[2], roots[3]});
    EXPECT_EQ(tree.currentItem(), roots[3]);
    Click(roots[0], Qt::ShiftModifier);  // the anchor stays at B
    ExpectSelection({roots[0], roots[1]});
}

// Pressing on a selected item may be the start of a drag of the whole selection, so the press must
// not reduce it. Only a release without a drag leaves B alone selected.
TEST_F(TreeFixture, PlainClickOnAMemberKeepsTheSelectionUntilTheRelease)
{
    Click(roots[0]);
    Click(roots[1], Qt::ControlModifier);
    Click(roots[2], Qt::ControlModifier);
    const QPoint p = PointOn(roots[1], Tree::TVHT_ONITEMLABEL);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, p);
    ExpectSelection({roots[0], roots[1], roots[2]});
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, p);
    ExpectSelection({roots[1]});
}

TEST_F(TreeFixture, TheDragDelayArmsADragThatKeepsTheMultiSelection)
{
    Click(roots[0]);
    Click(roots[1], Qt::ControlModifier);
    const QPoint p = PointOn(roots[1], Tree::TVHT_ONITEMLABEL);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, p);
    // The wait outlasts the drag delay, so a move of just three pixels, still on the same item,
    // now counts as a drag.
    QTest::qWait(Tree::kDragDelayMs + 100);
    QTest::mouseMove(tree.viewport(), p + QPoint(3, 0));  // still on the pressed item
    // The pressed item is no place to drop on, which the cursor shows.
    EXPECT_EQ(tree.viewport()->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, p + QPoint(3, 0));
    // Unlike a plain click on a member, releasing after an armed drag does not reduce the
    // selection to B, and the refused drop leaves the order alone.
    ExpectSelection({roots[0], roots[1]});
    EXPECT_EQ(RootOrder(), (std::vector<QString>{"A", "B", "C", "D"}));
}

TEST_F(TreeFixture, CheckBoxTogglesTheSubtreeOrTheWholeSelection)
{
    QSignalSpy invalidated(&tree, &Tree::mainViewInvalidated);
    // B is outside the selection, so the click acts on B and its subtree only. The whole change is
    // announced by a single signal.
    Click(roots[1], {}, Tree::TVHT_ONITEMSTATEICON);  // B unchecked, not selected
    EXPECT_TRUE(Tree::GetCheck(roots[1]));
    EXPECT_TRUE(Tree::GetCheck(b1));
    EXPECT_EQ(invalidated.count(), 1);

    Click(roots[0]);
    Click(roots[2], Qt::ControlModifier);  // caret C, checked
    // A belongs to the selection, so the new state is the inverse of the caret's and goes to every
    // selected item and its subtree. C is checked, so A, C and c1 become unchecked, while D is not
    // selected and stays checked.
    Click(roots[0], {}, Tree::TVHT_ONITEMSTATEICON);
    EXPECT_FALSE(Tree::GetCheck(roots[0]));
    EXPECT_FALSE(Tree::GetCheck(roots[2]));
    EXPECT_FALSE(Tree::GetCheck(c1));
    EXPECT_TRUE(Tree::GetCheck(roots[3]));
}

TEST_F(TreeFixture, WithoutACaretSpaceDoesNothingAndACheckClickTakesTheClickedItem)
{
    Click(roots[0]);
    Click(roots[2], Qt::ControlModifier);
    // This takes the caret away but leaves A and C selected.
    tree.SetFocusItem(nullptr);
    ASSERT_EQ(tree.currentItem(), nullptr);
    Key(Qt::Key_Space);
    EXPECT_TRUE(Tree::GetCheck(roots[0]));
    EXPECT_TRUE(Tree::GetCheck(roots[2]));

    // Now A is checked and C is not. If each item were inverted by itself A would lose its check;
    // taking the inverse of the clicked C checks both.
    Tree::SetCheck(roots[2], false);
    Click(roots[2], {}, Tree::TVHT_ONITEMSTATEICON);  // C's inverse: checked
    EXPECT_TRUE(Tree::GetCheck(roots[0]));
    EXPECT_TRUE(Tree::GetCheck(roots[2]));
    EXPECT_TRUE(Tree::GetCheck(c1));
}

TEST_F(TreeFixture, ADropOfItemsWithoutTheCaretLeavesNoCaretAndSpaceIsHarmless)
{
    Click(roots[0]);
    Click(roots[2], Qt::ControlModifier);
    // A Ctrl press that unselects C keeps the caret on C and drags A alone.
    const QPoint start = PointOn(roots[2], Tree::TVHT_ONITEMLABEL);
    // One pixel below the top of D's row counts as the gap before D, so the dragged item lands
    // after C and its subtree.
    const QPoint drop(start.x(), tree.visualItemRect(roots[3]).top() + 1);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, start);
    QTest::mouseMove(tree.viewport(), drop);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, drop);
    EXPECT_EQ(RootOrder(), (std::vector<QString>{"B", "C", "A", "D"}));
    // The caret was on C, which was not among the moved items, and the drop leaves no caret
    // behind.
    EXPECT_EQ(tree.currentItem(), nullptr);
    ExpectSelection({Root("A")});
    Key(Qt::Key_Space);
    EXPECT_TRUE(Tree::GetCheck(Root("A")));
    EXPECT_TRUE(Tree::GetCheck(Root("C")));
}

TEST_F(TreeFixture, SpaceInvertsTheCaretForTheWholeSelection)
{
    Click(roots[0]);
    Click(roots[2], Qt::ControlModifier);
    // The caret is on C, the last item clicked. Its inverse, unchecked, goes to A and C and down
    // to c1.
    Key(Qt::Key_Space);
    EXPECT_FALSE(Tree::GetCheck(roots[0]));
    EXPECT_FALSE(Tree::GetCheck(roots[2]));
    EXPECT_FALSE(Tree::GetCheck(c1));
    EXPECT_TRUE(Tree::GetCheck(roots[3]));
}

TEST_F(TreeFixture, ArrowKeysMoveAndShiftArrowsExtendAmongSiblings)
{
    Click(roots[0]);
    Key(Qt::Key_Down);
    ExpectSelection({roots[1]});
    Key(Qt::Key_Down);  // the next visible item is B's child
    ExpectSelection({b1});
    Click(roots[0]);
    // Plain arrows follow the visible rows, but with Shift the caret steps from sibling to
    // sibling: A to B, then to C, past b1 and b1x.
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    ExpectSelection({roots[0], roots[1], roots[2]});
    Key(Qt::Key_Up, Qt::ShiftModifier);  // the range shrinks
    ExpectSelection({roots[0], roots[1]});
    EXPECT_EQ(tree.currentItem(), roots[1]);
    // Qt's own handling of the left arrow would collapse B here.
    Key(Qt::Key_Left);  // not handled: no collapse
    Key(Qt::Key_Right);
    EXPECT_TRUE(roots[1]->isExpanded());
    ExpectSelection({roots[0], roots[1]});
}

TEST_F(TreeFixture, ExpandButtonAndCollapsingAnAncestorOfTheSelection)
{
    Click(b1);
    // Collapsing B hides the selected b1, so the selection moves up to B and does not stay on an
    // invisible item.
    Click(roots[1], {}, Tree::TVHT_ONITEMBUTTON);
    EXPECT_FALSE(roots[1]->isExpanded());
    ExpectSelection({roots[1]});
    Click(roots[1], {}, Tree::TVHT_ONITEMBUTTON);
    EXPECT_TRUE(roots[1]->isExpanded());
}

TEST_F(TreeFixture, DropHitTestGoesBetweenNearABoundary)
{
    const QRect c = tree.visualItemRect(roots[2]);
    const int x = c.center().x();
    const QRect last = tree.visualItemRect(roots[3]);
    // Both flags are outputs and keep their values between cases. The last case follows one that
    // sets both to true, so it also shows that a miss resets them.
    bool between = false, after = false;
    struct Case {
        int y;
        QTreeWidgetItem* item;
        bool between, after;
    };
    // A row's bottom is its last pixel, so one below C's bottom is the first pixel of c1. Five
    // pixels inside C is on the item, while one pixel from the edge is a gap. Two pixels under D
    // still mean after D, but twenty pixels hit nothing.
    const Case cases[] = {
        {c.center().y(), roots[2], false, false},   // on the item
        {c.top() + 5, roots[2], false, false},
        {c.top() + 1, roots[2], true, false},       // before C
        {c.top() - 1, b1->child(0), true, true},   // still on the row above: after it
        {c.bottom() + 1, c1, true, false},          // before C's child
        {last.bottom() + 2, roots[3], true, true},  // below the last row
        {last.bottom() + 20, nullptr, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(tree.HitTestForDrop(x, k.y, between, after), k.item) << k.y;
        EXPECT_EQ(between, k.between) << k.y;
        EXPECT_EQ(after, k.after) << k.y;
    }
}

TEST_F(TreeFixture, DraggingTwoSiblingsMovesThemTogetherAndKeepsEverything)
{
    Click(roots[0]);
    Click(roots[1], Qt::ControlModifier);
    // The spy starts after the clicks, so it counts only signals from the drag.
    QSignalSpy invalidated(&tree, &Tree::mainViewInvalidated);
    const QPoint start = PointOn(roots[0], Tree::TVHT_ONITEMLABEL);
    const QRect d = tree.visualItemRect(roots[3]);
    const QPoint drop(start.x(), d.top() + 1);  // between C's subtree and D
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(tree.viewport(), drop);
    EXPECT_EQ(tree.GetInsertMarkItem(), roots[3]);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, drop);

    // Both items land in front of D in their old order. Names are looked up again from here on.
    EXPECT_EQ(RootOrder(), (std::vector<QString>{"C", "A", "B", "D"}));
    QTreeWidgetItem* a = Root("A");
    QTreeWidgetItem* b = Root("B");
    ExpectSelection({a, b});
    EXPECT_EQ(tree.currentItem(), a);  // the press put the caret on A; it moved with A
    EXPECT_EQ(Tree::GetItemData(a), 1u);
    EXPECT_EQ(Tree::GetItemData(b), 2u);
    // B was unchecked and expanded, with an expanded child and a grandchild, so this branch shows
    // that checks, data and expansion survive the move at each level.
    EXPECT_FALSE(Tree::GetCheck(b));
    EXPECT_TRUE(b->isExpanded());
    ASSERT_EQ(b->childCount(), 1);
    EXPECT_EQ(Tree::GetItemData(b->child(0)), 21u);
    EXPECT_TRUE(b->child(0)->isExpanded());
    ASSERT_EQ(b->child(0)->childCount(), 1);
    EXPECT_EQ(Tree::GetItemData(b->child(0)->child(0)), 211u);
    EXPECT_EQ(tree.GetInsertMarkItem(), nullptr);
    // Moving two branches is announced once, not once for each branch.
    EXPECT_EQ(invalidated.count(), 1);
}

TEST_F(TreeFixture, RefusedDropsMoveNothing)
{
    const auto before = RootOrder();
    Click(roots[0]);
    Click(roots[1], Qt::ControlModifier);
    const QPoint start = PointOn(roots[0], Tree::TVHT_ONITEMLABEL);
    const QRect c = tree.visualItemRect(roots[2]);
    const QRect c1Row = tree.visualItemRect(c1);
    // A refused drop keeps both items selected, so each round can start a new drag from the same
    // point without selecting again.
    for (const QPoint drop : {QPoint(start.x(), c.center().y()),       // onto an item
                              QPoint(start.x(), c1Row.top() + 1),      // among C's children
                              QPoint(start.x(), tree.visualItemRect(roots[1]).top() + 1)}) {  // next to a selected item
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, start);
        QTest::mouseMove(tree.viewport(), drop);
        EXPECT_EQ(tree.GetInsertMarkItem(), nullptr);
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, drop);
        EXPECT_EQ(RootOrder(), before);
        ExpectSelection({roots[0], roots[1]});
    }
}

TEST_F(TreeFixture, DeleteSelectedItemsTakesTheirSubtrees)
{
    Click(roots[1]);
    Click(roots[3], Qt::ControlModifier);
    // B takes b1 and b1x with it. The second call finds nothing selected and reports false.
    EXPECT_TRUE(tree.DeleteSelectedItems());
    EXPECT_EQ(RootOrder(), (std::vector<QString>{"A", "C"}));
    EXPECT_TRUE(tree.GetSelection().empty());
    EXPECT_FALSE(tree.DeleteSelectedItems());
    tree.DeleteAllItems();
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(TreeFixture, SelectItemWithNullChangesNothing)
{
    Click(roots[0]);
    // A null item is refused and does not clear the selection.
    EXPECT_FALSE(tree.SelectItem(nullptr));
    ExpectSelection({roots[0]});
}

}  // namespace
