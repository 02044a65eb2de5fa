// CTreeCtrlRenderingObject: the object tree, owner of the scene. Each item's
// data is a CRenderingObject the item owns (deleting the item deletes the
// object, children first; moving items moves the objects and deletes
// nothing); the check box says whether the object is drawn and picked. The
// tree draws, resolves picks, measures and finds its objects in tree order.
#pragma once

#include "scene/TreeCtrlMultiSelectMoveBranch.h"

#include "core/QvVector3.h"

class CPickInformation;
class CPickObject;
class CRenderingObject;
class CRenderingObjectModel;

class CTreeCtrlRenderingObject : public CTreeCtrlMultiSelectMoveBranch {
    Q_OBJECT
public:
    explicit CTreeCtrlRenderingObject(QWidget* parent = nullptr);
    // Deletes every item and so every object of the tree.
    ~CTreeCtrlRenderingObject() override;

    // A checked, expanded item for the object (which the tree now owns) at the
    // end of parent's children (null: a root).
    QTreeWidgetItem* InsertObject(CRenderingObject* object, QTreeWidgetItem* parent);
    // Deletes the children first, then the item's object, then the item.
    bool DeleteItem(QTreeWidgetItem* item) override;
    static CRenderingObject* GetObject(QTreeWidgetItem* item);

    // DrawItem on every root in pass 0, then again in pass 1.
    void DrawAll(int mode, const CPickInformation* info, CPickObject* pick);
    // Children first; then a checked item's object is drawn under its id
    // (DM_RENDER, DM_SELECT), or, in DM_RESOLVE, takes the pick whose first
    // name is its id.
    void DrawItem(QTreeWidgetItem* item, int mode, int pass, const CPickInformation* info, CPickObject* pick);

    // Union of the boxes of the checked objects; false (min and max
    // unchanged) when there is none.
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max);
    // The item holding the object, searched root by root (a root's children's
    // subtrees before the root); null when none.
    QTreeWidgetItem* FindItem(const CRenderingObject* object) const;
    QTreeWidgetItem* FindItemInSubtree(QTreeWidgetItem* item, const CRenderingObject* object) const;
    // The item's object when it is a model whose children hold `object`, else null.
    static CRenderingObjectModel* FindModelOfChild(QTreeWidgetItem* item, const CRenderingObject* object);
    // The model of the first root whose children hold `object`; null when none.
    CRenderingObjectModel* FindModel(const CRenderingObject* object) const;

    // Expands or collapses the roots only (collapsing a root above the
    // selection selects the root).
    void ExpandAll(int code);
    // Inverts the check of every item of the subtree, descendants first.
    void ToggleCheckRecursive(QTreeWidgetItem* item);
    void ToggleCheckAll();
    void SetCheckAll(bool check);
    // Closes the dialogs of every object, the objects staying.
    void CloseObjectDialogs();
    // Drops the lists of `listMask` of every object in the subtree whose type
    // has a bit in `typeMask`, children first.
    void DeleteDisplayListsByType(QTreeWidgetItem* item, int typeMask, unsigned listMask);

private:
    bool UnionBoundingBox(QTreeWidgetItem* item, TQvVector3f& min, TQvVector3f& max, bool found);
};
