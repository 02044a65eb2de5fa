// CTreeCtrlMultiSelectMoveBranch: a tree with check boxes that keeps a
// multi-selection of sibling items, checks whole subtrees (or the whole
// selection) at once and reorders the selected siblings by dragging them to an
// insert mark. All mouse and key handling is its own: the item view's built-in
// selection, check and expansion behaviour never runs.
#pragma once

#include <QTimer>
#include <QTreeWidget>

#include <set>

class CTreeCtrlMultiSelectMoveBranch : public QTreeWidget {
    Q_OBJECT
public:
    // Insertion points besides an item (the tree view's own values).
    static QTreeWidgetItem* const TVI_FIRST;
    static QTreeWidgetItem* const TVI_LAST;
    enum ExpandCode { TVE_COLLAPSE = 1, TVE_EXPAND = 2 };
    // Where a point lies on a row.
    enum HitPart {
        TVHT_NOWHERE = 0x1,
        TVHT_ONITEMICON = 0x2,
        TVHT_ONITEMLABEL = 0x4,
        TVHT_ONITEMINDENT = 0x8,
        TVHT_ONITEMBUTTON = 0x10,
        TVHT_ONITEMRIGHT = 0x20,
        TVHT_ONITEMSTATEICON = 0x40,
    };
    // A press on a label arms the drag after this long.
    static constexpr int kDragDelayMs = 500;

    explicit CTreeCtrlMultiSelectMoveBranch(QWidget* parent = nullptr);
    ~CTreeCtrlMultiSelectMoveBranch() override;

    void ClearSelection();
    void AddToSelection(QTreeWidgetItem* item);
    void RemoveFromSelection(QTreeWidgetItem* item);
    void RestoreSelectionState();
    // The item alone selected and the caret on it; false for null.
    bool SelectItem(QTreeWidgetItem* item);
    // Moves the caret (null removes it) without changing the selection.
    void SetFocusItem(QTreeWidgetItem* item);
    static bool HaveSameParent(QTreeWidgetItem* a, QTreeWidgetItem* b);
    // Selects the siblings from anchor to item, both included; false when
    // either is null or their parents differ. The anchor stays.
    bool SelectRange(QTreeWidgetItem* anchor, QTreeWidgetItem* item);
    void ExpandItem(QTreeWidgetItem* item, int code);
    QTreeWidgetItem* GetFirstSelectedSibling() const;
    const std::set<QTreeWidgetItem*>& GetSelection() const { return m_selection; }
    QTreeWidgetItem* GetAnchorItem() const { return m_anchor; }

    // Removes the item and its subtree.
    virtual bool DeleteItem(QTreeWidgetItem* item);
    void DeleteAllItems();
    // Deletes the selected siblings; false when none was selected.
    bool DeleteSelectedItems();

    static bool GetCheck(QTreeWidgetItem* item);
    static void SetCheck(QTreeWidgetItem* item, bool check);
    // Every descendant (depth first), then the item.
    void SetCheckRecursive(QTreeWidgetItem* item, bool check);

    // Item data: a value the tree carries for its owner (0 when none).
    static quintptr GetItemData(QTreeWidgetItem* item);
    static void SetItemData(QTreeWidgetItem* item, quintptr data);

    // A new item under parent (null: a root) after `insertAfter` (an item,
    // TVI_FIRST or TVI_LAST) taking over the item's text, icon, data and
    // check; the old item's data becomes 0.
    virtual QTreeWidgetItem* CopyItem(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                      QTreeWidgetItem* insertAfter);
    // CopyItem of the item and, under the copy, of its whole subtree; the
    // copy is expanded when the item was.
    virtual QTreeWidgetItem* CopyBranch(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                        QTreeWidgetItem* insertAfter);
    // CopyBranch, then the emptied source items go: no data is lost.
    virtual QTreeWidgetItem* MoveBranch(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                        QTreeWidgetItem* insertAfter);
    // The drop target at (x, y), viewport pixels: on an item, or between two
    // (within 3 pixels of their boundary) before or after the returned one.
    virtual QTreeWidgetItem* HitTestForDrop(int x, int y, bool& between, bool& after);
    virtual bool CanDrop(QTreeWidgetItem* target, bool between, bool after);

    // The item on the row at `position` (viewport pixels) and the part hit.
    QTreeWidgetItem* HitTest(const QPoint& position, int* part) const;
    // The insert mark shown while dragging (null: none).
    QTreeWidgetItem* GetInsertMarkItem() const { return m_insertMark; }
    bool IsInsertMarkAfter() const { return m_insertMarkAfter; }

signals:
    // Checks changed or items moved: the 3D view has to be drawn again.
    void mainViewInvalidated();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // Removes an item (and its Qt children) from the control; every reference
    // the control keeps to the subtree is dropped first.
    void RemoveItem(QTreeWidgetItem* item);
    // Puts a new item under parent (null: a root) after `insertAfter` (an
    // item, TVI_FIRST or TVI_LAST).
    void InsertItemAt(QTreeWidgetItem* item, QTreeWidgetItem* parent, QTreeWidgetItem* insertAfter);
    // The item's parent, null for a root.
    static QTreeWidgetItem* ParentOf(QTreeWidgetItem* item);
    // Child `index` of parent (null: the roots); null past the end.
    QTreeWidgetItem* ChildOf(QTreeWidgetItem* parent, int index) const;
    // The sibling `offset` places after (negative: before) the item; null when none.
    QTreeWidgetItem* SiblingOf(QTreeWidgetItem* item, int offset) const;

private:
    void OnLButtonDown(const QPoint& position, Qt::KeyboardModifiers modifiers);
    void OnRButtonDown(const QPoint& position);
    void OnLButtonUp(const QPoint& position);
    void OnDragDelayTimer();
    void ClickCheckBox(QTreeWidgetItem* item);
    void ClickLabel(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers);
    void DropSelection(QTreeWidgetItem* target, bool after);
    void TakeCaretIntoEmptySelection();
    void SetInsertMark(QTreeWidgetItem* item, bool after);
    void ToggleSpace();
    void MoveCaretWithShift(bool up);
    void ForgetSubtree(QTreeWidgetItem* item);
    static bool IsInSubtree(QTreeWidgetItem* item, QTreeWidgetItem* root);
    QRect LabelRect(QTreeWidgetItem* item, QRect* checkRect, QRect* iconRect) const;

    // Fixed end of a Shift range; null when none.
    QTreeWidgetItem* m_anchor = nullptr;
    // The selected items, ordered by address; always siblings. While no drag
    // is in progress, exactly these items have their selected bit.
    std::set<QTreeWidgetItem*> m_selection;
    // A plain press on a member of a multi-selection selects only that item
    // at the release, unless a drag happened.
    bool m_deferredSingleSelection = false;
    bool m_dragging = false;
    // The item under the last left press on a label; null when no press.
    QTreeWidgetItem* m_pressedItem = nullptr;
    QTimer m_dragDelayTimer;
    bool m_dragArmed = false;
    QTreeWidgetItem* m_insertMark = nullptr;
    bool m_insertMarkAfter = false;
};
