/*
 * Walks the object tree recursively to draw the scene, match picks, add up boxes, search, toggle
 * checks and free objects. The link between the two sides is the item data, which holds the
 * object's address, so GetObject is the way from an item to its object. Most walks handle an
 * item's children before the item itself and pass over items that carry no object. The check box
 * gates drawing, picking and measuring, while searches, dialog closing and list deletion also
 * reach unchecked items.
 */
#include "scene/TreeCtrlRenderingObject.h"

#include "core/QvNcCode.h"
#include "platform/HeapReturn.h"
#include "scene/PickObject.h"
#include "scene/RenderingObject.h"
#include "scene/RenderingObjectModel.h"

#include <QTreeWidgetItemIterator>

#include <GL/gl.h>

CTreeCtrlRenderingObject::CTreeCtrlRenderingObject(QWidget* parent) : CTreeCtrlMultiSelectMoveBranch(parent) {}

// A virtual call made from this destructor still reaches this class's DeleteItem; from the base
// destructor it would reach the base version.
CTreeCtrlRenderingObject::~CTreeCtrlRenderingObject()
{
    // Explicitly, children first: Qt's own item clean-up would free the items
    // without their objects.
    DeleteAllItems();
}

CRenderingObject* CTreeCtrlRenderingObject::GetObject(QTreeWidgetItem* item)
{
    // An item without data yields 0 and so a null object, which callers have to test for.
    return item ? reinterpret_cast<CRenderingObject*>(GetItemData(item)) : nullptr;
}

// The object must not be null, since its name is read before anything else. From here on
// DeleteItem is what frees it.
QTreeWidgetItem* CTreeCtrlRenderingObject::InsertObject(CRenderingObject* object, QTreeWidgetItem* parent)
{
    auto* item = new QTreeWidgetItem(QStringList(object->GetName()));
    // Qt::ItemIsAutoTristate is left out, so a parent's check does not follow its children's and
    // every item can be switched on its own.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    InsertItemAt(item, parent, TVI_LAST);
    SetItemData(item, reinterpret_cast<quintptr>(object));
    SetCheck(item, true);
    // Qt ignores setExpanded on an item that is not yet in a tree, so this has to come after
    // InsertItemAt.
    item->setExpanded(true);
    return item;
}

bool CTreeCtrlRenderingObject::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    QTreeWidgetItem* child = ChildOf(item, 0);
    while (child) {
        // The next sibling is fetched first because DeleteItem removes the child, after which it
        // can no longer lead to its neighbour.
        QTreeWidgetItem* next = SiblingOf(child, 1);
        DeleteItem(child);
        child = next;
    }
    // What the object holds goes back to the system once the view's next
    // paint has deleted its lists, if it held enough: the request notes the
    // heap's use before it goes.
    RequestHeapReturn();
    // The object's destructor withdraws its picks and closes its dialogs.
    delete GetObject(item);
    // The object is already gone; clearing the address keeps GetObject from returning it while the
    // item is taken out of the selection and the tree.
    SetItemData(item, 0);
    RemoveFromSelection(item);
    RemoveItem(item);
    return true;
}

void CTreeCtrlRenderingObject::DrawAll(int mode, const CPickInformation* info, CPickObject* pick)
{
    // The whole tree finishes pass 0 before any object sees pass 1. Resolving ignores the pass, so
    // a match is simply stored a second time with the same values.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < topLevelItemCount(); ++i)
            DrawItem(topLevelItem(i), mode, pass, info, pick);
}

void CTreeCtrlRenderingObject::DrawItem(QTreeWidgetItem* item, int mode, int pass, const CPickInformation* info,
                                        CPickObject* pick)
{
    // A checked child is drawn even under an unchecked parent.
    for (int i = 0; i < item->childCount(); ++i)
        DrawItem(item->child(i), mode, pass, info, pick);
    CRenderingObject* object = GetObject(item);
    if (!object || !GetCheck(item))
        return;
    // The id ties drawing to resolving: an object with id 7 is drawn under name 7, and a later
    // resolve whose names[0] is 7 finds it again. glLoadName replaces the top of the name stack
    // and has no effect outside GL_SELECT mode, so for selection the caller must have pushed a
    // name beforehand.
    if (mode == DM_RENDER || mode == DM_SELECT) {
        glLoadName(static_cast<GLuint>(object->GetObjectId()));
        object->Draw(mode, pass != 0);
    } else if (mode == DM_RESOLVE && info && pick
               && info->nameCount > 0 && info->names[0] == static_cast<std::uint32_t>(object->GetObjectId())) {
        // The walk does not stop at a match; if several checked objects matched, the last one
        // visited would stay in the pick.
        pick->SetRenderingObject(object);
        pick->SetInformation(*info);
    }
}

void CTreeCtrlRenderingObject::CloseObjectDialogs()
{
    for (QTreeWidgetItemIterator item(this); *item; ++item)
        if (CRenderingObject* object = GetObject(*item))
            object->CloseDialogs();
}

// `found` travels through the recursion and tells whether min and max hold a box yet; until it is
// true their values mean nothing.
bool CTreeCtrlRenderingObject::UnionBoundingBox(QTreeWidgetItem* item, TQvVector3f& min, TQvVector3f& max,
                                                bool found)
{
    for (int i = 0; i < item->childCount(); ++i)
        found = UnionBoundingBox(item->child(i), min, max, found);
    CRenderingObject* object = GetObject(item);
    TQvVector3f objectMin, objectMax;
    if (!object || !GetCheck(item) || !object->GetBoundingBox(objectMin, objectMax))
        return found;
    // The first box is copied, as there is nothing to merge with. With x ranges 0 to 2 and then -1
    // to 1, the copy gives 0 to 2 and the two corners of the second widen it to -1 to 2.
    if (!found) {
        min = objectMin;
        max = objectMax;
    } else {
        CQvNcCode::ExtendBox(min, max, objectMin);
        CQvNcCode::ExtendBox(min, max, objectMax);
    }
    return true;
}

bool CTreeCtrlRenderingObject::GetBoundingBox(TQvVector3f& min, TQvVector3f& max)
{
    // Locals collect the result so that the caller's values are written only on success.
    TQvVector3f boxMin, boxMax;
    bool found = false;
    for (int i = 0; i < topLevelItemCount(); ++i)
        found = UnionBoundingBox(topLevelItem(i), boxMin, boxMax, found);
    if (found) {
        min = boxMin;
        max = boxMax;
    }
    return found;
}

// The item must not be null. A null object matches the first visited item that carries none.
QTreeWidgetItem* CTreeCtrlRenderingObject::FindItemInSubtree(QTreeWidgetItem* item,
                                                             const CRenderingObject* object) const
{
    for (int i = 0; i < item->childCount(); ++i)
        if (QTreeWidgetItem* found = FindItemInSubtree(item->child(i), object))
            return found;
    return GetObject(item) == object ? item : nullptr;
}

QTreeWidgetItem* CTreeCtrlRenderingObject::FindItem(const CRenderingObject* object) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (QTreeWidgetItem* found = FindItemInSubtree(topLevelItem(i), object))
            return found;
    return nullptr;
}

CRenderingObjectModel* CTreeCtrlRenderingObject::FindModelOfChild(QTreeWidgetItem* item,
                                                                 const CRenderingObject* object)
{
    CRenderingObject* candidate = GetObject(item);
    // The type is compared for equality, not as a mask, and this test is what makes the
    // static_cast below valid.
    if (!candidate || candidate->GetType() != ROT_MODEL)
        return nullptr;
    auto* model = static_cast<CRenderingObjectModel*>(candidate);
    return model->HasChild(object) ? model : nullptr;
}

CRenderingObjectModel* CTreeCtrlRenderingObject::FindModel(const CRenderingObject* object) const
{
    // Only roots are tested, so a model placed beneath another item is not found.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CRenderingObjectModel* model = FindModelOfChild(topLevelItem(i), object))
            return model;
    return nullptr;
}

void CTreeCtrlRenderingObject::ExpandAll(int code)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        ExpandItem(topLevelItem(i), code);
}

// Each check flips independently, so a mixed subtree stays mixed: a checked parent with an
// unchecked child becomes the reverse, and a second call restores both.
void CTreeCtrlRenderingObject::ToggleCheckRecursive(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i)
        ToggleCheckRecursive(item->child(i));
    SetCheck(item, !GetCheck(item));
}

void CTreeCtrlRenderingObject::ToggleCheckAll()
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* root = topLevelItem(i);
        for (int j = 0; j < root->childCount(); ++j)
            ToggleCheckRecursive(root->child(j));
        SetCheck(root, !GetCheck(root));
    }
}

void CTreeCtrlRenderingObject::SetCheckAll(bool check)
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        SetCheckRecursive(topLevelItem(i), check);
}

void CTreeCtrlRenderingObject::DeleteDisplayListsByType(QTreeWidgetItem* item, int typeMask, unsigned listMask)
{
    for (int i = 0; i < item->childCount(); ++i)
        DeleteDisplayListsByType(item->child(i), typeMask, listMask);
    // Types act as bits here, so a mask joining two types with | reaches objects of either. A
    // non-matching item does not shield its children, which were handled above.
    if (CRenderingObject* object = GetObject(item); object && (object->GetType() & typeMask))
        object->DeleteDisplayLists(listMask);
}
