// The object tree as owner of the scene: insertion, deletion children first,
// moves that delete nothing, resolving picks, boxes, searches and checks.
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "tests/scene/FakeRenderingObject.h"

#include <gtest/gtest.h>

namespace {

using Tree = CTreeCtrlRenderingObject;

// A fake object that logs its destruction and has a box of its own.
class LoggedObject : public CFakeRenderingObject {
public:
    // The log is held by reference and written to in the destructor, so it must outlive the
    // object. A corner of (0, 0, 0) stands for an object without a box.
    LoggedObject(const QString& name, std::vector<std::string>& log, const TQvVector3f& corner)
        : m_log(log), m_corner(corner)
    {
        SetName(name);
    }
    ~LoggedObject() override { m_log.push_back(GetName().toStdString()); }
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) override
    {
        // On false the outputs are left untouched.
        if (m_corner == TQvVector3f())
            return false;
        min = m_corner;
        max = m_corner + TQvVector3f(1, 1, 1);
        return true;
    }

private:
    std::vector<std::string>& m_log;
    TQvVector3f m_corner;
};

class ObjectTree : public ::testing::Test {
protected:
    // The new object belongs to nobody until InsertObject hands it to a tree, which then deletes
    // it. Without a corner it has no bounding box.
    LoggedObject* Make(const char* name, TQvVector3f corner = TQvVector3f())
    {
        return new LoggedObject(QString::fromLatin1(name), destroyed, corner);
    }

    // Managers first: objects withdraw their picks from the pick manager.
    CVesk3DManagerPickObject picks;
    // Each test's tree is a local variable and goes before the fixture, so the objects can still
    // write their names here while they are deleted.
    std::vector<std::string> destroyed;
};

TEST_F(ObjectTree, InsertedItemsAreCheckedExpandedAndOwnTheirObjects)
{
    Tree tree;
    LoggedObject* model = Make("model");
    QTreeWidgetItem* item = tree.InsertObject(model, nullptr);
    QTreeWidgetItem* child = tree.InsertObject(Make("shape"), item);
    EXPECT_EQ(item->text(0), QStringLiteral("model"));
    EXPECT_TRUE(Tree::GetCheck(item));
    EXPECT_TRUE(item->isExpanded());
    EXPECT_EQ(Tree::GetObject(item), model);
    EXPECT_EQ(child->parent(), item);
    EXPECT_EQ(tree.FindItem(model), item);
}

TEST_F(ObjectTree, DeletingAModelDeletesItsShapeModelsFirst)
{
    Tree tree;
    QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);
    tree.InsertObject(Make("shape1"), model);
    tree.InsertObject(Make("shape2"), model);
    QTreeWidgetItem* path = tree.InsertObject(Make("path"), nullptr);
    // The model is selected first so that deleting it must also take it out of the selection.
    tree.SelectItem(model);
    EXPECT_TRUE(tree.DeleteItem(model));
    // The children go in their order and the parent last.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"shape1", "shape2", "model"}));
    EXPECT_TRUE(tree.GetSelection().empty());
    EXPECT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0), path);
    EXPECT_FALSE(tree.DeleteItem(nullptr));
}

TEST_F(ObjectTree, DestroyingTheTreeDeletesEveryObjectOnce)
{
    {
        // The inner scope ends the tree's life before the log is checked. Each branch is finished
        // before the next root, so the shape and its model come before the path.
        Tree tree;
        QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);
        tree.InsertObject(Make("shape"), model);
        tree.InsertObject(Make("path"), nullptr);
    }
    EXPECT_EQ(destroyed, (std::vector<std::string>{"shape", "model", "path"}));
}

TEST_F(ObjectTree, MovingABranchMovesTheObjectsAndDeletesNothing)
{
    Tree tree;
    QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);
    LoggedObject* shape = Make("shape");
    tree.InsertObject(shape, model);
    QTreeWidgetItem* path = tree.InsertObject(Make("path"), nullptr);
    Tree::SetCheck(model, false);
    // The third argument is the sibling to insert after, so the model ends up behind the path. The
    // test goes on with the returned item and no longer uses the old pointer.
    QTreeWidgetItem* moved = tree.MoveBranch(model, nullptr, path);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(tree.topLevelItem(0), path);
    EXPECT_EQ(tree.topLevelItem(1), moved);
    EXPECT_FALSE(Tree::GetCheck(moved));
    EXPECT_EQ(tree.FindItem(shape)->parent(), moved);
    EXPECT_EQ(Tree::GetObject(moved)->GetName(), QStringLiteral("model"));
    tree.DeleteAllItems();
    // The order follows the new positions, and each name appears once, so the move left no second
    // owner behind.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"path", "shape", "model"}));
}

TEST_F(ObjectTree, ResolveBindsThePickToTheCheckedObjectWithTheHitsId)
{
    Tree tree;
    QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);
    LoggedObject* shape = Make("shape");
    tree.InsertObject(shape, model);
    Tree::SetCheck(model, false);  // a checked child under an unchecked parent still counts
    CPickInformation hit;
    // The first name is the object's id, which the resolve pass compares with the ids of the
    // checked objects. The remaining values only have to reach the pick unchanged.
    const std::uint32_t names[4] = {static_cast<std::uint32_t>(shape->GetObjectId()), 1024, 4, 7};
    hit.SetHit(4, 10, 20, names);
    CPickObject pick;
    tree.DrawAll(DM_RESOLVE, &hit, &pick);
    EXPECT_EQ(pick.GetRenderingObject(), shape);
    EXPECT_EQ(pick.GetInformation(), hit);

    // A new pick is used so that the binding made above cannot hide a failed resolve.
    CPickObject unresolved;
    Tree::SetCheck(tree.FindItem(shape), false);
    tree.DrawAll(DM_RESOLVE, &hit, &unresolved);
    EXPECT_EQ(unresolved.GetRenderingObject(), nullptr);
}

TEST_F(ObjectTree, BoundingBoxUnitesTheCheckedObjects)
{
    Tree tree;
    // The odd start values show that a failed call leaves the outputs alone, and that a later
    // successful one replaces them and does not merge them into the box.
    TQvVector3f min(9, 9, 9), max(9, 9, 9);
    EXPECT_FALSE(tree.GetBoundingBox(min, max));
    EXPECT_EQ(min, TQvVector3f(9, 9, 9));
    QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);  // no box of its own
    tree.InsertObject(Make("a", TQvVector3f(-2, 0, 1)), model);
    QTreeWidgetItem* far = tree.InsertObject(Make("b", TQvVector3f(5, 5, 5)), nullptr);
    tree.InsertObject(Make("c", TQvVector3f(1, -3, 0)), nullptr);
    Tree::SetCheck(far, false);
    ASSERT_TRUE(tree.GetBoundingBox(min, max));
    // The first box runs from (-2, 0, 1) to (-1, 1, 2) and the third from (1, -3, 0) to (2, -2,
    // 1); their union is (-2, -3, 0) to (2, 1, 2). The unchecked one would have pushed the maximum
    // to 6.
    EXPECT_EQ(min, TQvVector3f(-2, -3, 0));
    EXPECT_EQ(max, TQvVector3f(2, 1, 2));
}

TEST_F(ObjectTree, FindItemSearchesChildrenBeforeTheirRoot)
{
    Tree tree;
    LoggedObject* shared = Make("shared");
    QTreeWidgetItem* root = tree.InsertObject(shared, nullptr);
    LoggedObject* own = Make("child");
    QTreeWidgetItem* child = tree.InsertObject(own, root);
    EXPECT_EQ(tree.FindItem(shared), root);
    // Two items never share an object; this borrowing only shows the search order.
    Tree::SetItemData(child, reinterpret_cast<quintptr>(shared));
    // Root and child now both match, so the result depends on the search order alone.
    EXPECT_EQ(tree.FindItem(shared), child);
    // The child must get its own object back before the tree is destroyed; otherwise the shared
    // one would be deleted twice and the child's never.
    Tree::SetItemData(child, reinterpret_cast<quintptr>(own));
}

TEST_F(ObjectTree, ChecksToggleAndSetOverTheWholeTree)
{
    Tree tree;
    QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);
    QTreeWidgetItem* shape = tree.InsertObject(Make("shape"), model);
    QTreeWidgetItem* path = tree.InsertObject(Make("path"), nullptr);
    Tree::SetCheck(shape, false);
    // Each item is inverted by itself, whatever its parent's state: the unchecked shape becomes
    // checked while both roots lose their check.
    tree.ToggleCheckAll();
    EXPECT_FALSE(Tree::GetCheck(model));
    EXPECT_TRUE(Tree::GetCheck(shape));
    EXPECT_FALSE(Tree::GetCheck(path));
    tree.SetCheckAll(true);
    EXPECT_TRUE(Tree::GetCheck(model) && Tree::GetCheck(shape) && Tree::GetCheck(path));
    // Only the model's branch changes, so the path keeps the check set just before.
    tree.ToggleCheckRecursive(model);
    EXPECT_FALSE(Tree::GetCheck(model) || Tree::GetCheck(shape));
    EXPECT_TRUE(Tree::GetCheck(path));
}

TEST_F(ObjectTree, CollapsingAllSelectsTheRootAboveTheSelection)
{
    Tree tree;
    QTreeWidgetItem* model = tree.InsertObject(Make("model"), nullptr);
    QTreeWidgetItem* shape = tree.InsertObject(Make("shape"), model);
    tree.InsertObject(Make("inner"), shape);
    tree.SelectItem(shape);
    // Only the roots are collapsed. The selected shape is then hidden, so the selection moves up
    // to its root, the model.
    tree.ExpandAll(Tree::TVE_COLLAPSE);
    EXPECT_FALSE(model->isExpanded());
    EXPECT_TRUE(shape->isExpanded());  // children keep their own expansion
    EXPECT_EQ(tree.GetSelection(), std::set<QTreeWidgetItem*>{model});
    tree.ExpandAll(Tree::TVE_EXPAND);
    EXPECT_TRUE(model->isExpanded());
}

}  // namespace
