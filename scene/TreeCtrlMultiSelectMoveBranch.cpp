/*
 * Runs a tree of checkable items with a multi-selection among siblings and lets the user reorder
 * the selected branches by dragging. The selection lives twice, in m_selection and in Qt's
 * selected bits, and the methods keep the two in step. A press on a label sets the pressed item,
 * the timer or leaving the row arms the drag, moves place the insert mark, and the release either
 * drops the branches or completes a deferred click. A drop copies each branch and deletes the
 * original, so item pointers change; the held pointers into a branch are dropped before it is
 * deleted.
 */
#include "scene/TreeCtrlMultiSelectMoveBranch.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// The item view's own delegate, with its layout of a row opened for hit tests.
class LayoutDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    using QStyledItemDelegate::initStyleOption;
};

constexpr int kItemDataRole = Qt::UserRole;
// Within this many pixels of the boundary between two rows a drop goes between them.
constexpr int kDropBoundary = 3;

}  // namespace

// Markers, not items: InsertItemAt compares against them before it treats the argument as an item.
// On a 64-bit build -0xFFFF becomes 0xFFFFFFFFFFFF0001, and -0xFFFE the value after it.
QTreeWidgetItem* const CTreeCtrlMultiSelectMoveBranch::TVI_FIRST =
    reinterpret_cast<QTreeWidgetItem*>(static_cast<quintptr>(-0xFFFF));
QTreeWidgetItem* const CTreeCtrlMultiSelectMoveBranch::TVI_LAST =
    reinterpret_cast<QTreeWidgetItem*>(static_cast<quintptr>(-0xFFFE));

CTreeCtrlMultiSelectMoveBranch::CTreeCtrlMultiSelectMoveBranch(QWidget* parent) : QTreeWidget(parent)
{
    setColumnCount(1);
    setHeaderHidden(true);
    // Several rows must be able to carry the selected bit at once. Which ones do is decided by the
    // handlers below, as they do not pass mouse or key events on to the base class.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setExpandsOnDoubleClick(false);
    // LabelRect casts itemDelegate() to this class without a check, so another delegate must not
    // be set on the tree.
    setItemDelegate(new LayoutDelegate(this));
    m_dragDelayTimer.setSingleShot(true);
    m_dragDelayTimer.setInterval(kDragDelayMs);
    connect(&m_dragDelayTimer, &QTimer::timeout, this, &CTreeCtrlMultiSelectMoveBranch::OnDragDelayTimer);
}

CTreeCtrlMultiSelectMoveBranch::~CTreeCtrlMultiSelectMoveBranch() = default;

// ---- selection -------------------------------------------------------------

void CTreeCtrlMultiSelectMoveBranch::ClearSelection()
{
    // Walks the set, so a selected bit on an item outside m_selection stays. The anchor goes too;
    // a caller that still needs it has to put it back, as SelectRange does.
    for (QTreeWidgetItem* item : m_selection)
        item->setSelected(false);
    m_selection.clear();
    m_anchor = nullptr;
}

void CTreeCtrlMultiSelectMoveBranch::AddToSelection(QTreeWidgetItem* item)
{
    m_selection.insert(item);
    item->setSelected(true);
}

void CTreeCtrlMultiSelectMoveBranch::RemoveFromSelection(QTreeWidgetItem* item)
{
    m_selection.erase(item);
    item->setSelected(false);
}

void CTreeCtrlMultiSelectMoveBranch::RestoreSelectionState()
{
    for (QTreeWidgetItem* item : m_selection)
        item->setSelected(true);
}

bool CTreeCtrlMultiSelectMoveBranch::SelectItem(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    ClearSelection();
    AddToSelection(item);
    SetFocusItem(item);
    return true;
}

// Moves the caret without changing the selection: both items' selected bits are noted before the
// move and put back after it. m_selection is not touched. A null item leaves the tree without a
// caret.
void CTreeCtrlMultiSelectMoveBranch::SetFocusItem(QTreeWidgetItem* item)
{
    QTreeWidgetItem* previous = currentItem();
    const bool itemSelected = item && item->isSelected();
    const bool previousSelected = previous && previous->isSelected();
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    if (item)
        item->setSelected(itemSelected);
    if (previous)
        previous->setSelected(previousSelected);
}

bool CTreeCtrlMultiSelectMoveBranch::HaveSameParent(QTreeWidgetItem* a, QTreeWidgetItem* b)
{
    return ParentOf(a) == ParentOf(b);
}

// Selects the siblings from anchor to item inclusive, whichever comes first. With A B C D, anchor
// D and item B, the walk skips A, starts at B, adds C and stops after D. Null items or different
// parents return false and leave the selection as it was.
bool CTreeCtrlMultiSelectMoveBranch::SelectRange(QTreeWidgetItem* anchor, QTreeWidgetItem* item)
{
    if (!anchor || !item || !HaveSameParent(anchor, item))
        return false;
    QTreeWidgetItem* keptAnchor = m_anchor;
    ClearSelection();
    m_anchor = keptAnchor;
    bool inRange = false;
    for (QTreeWidgetItem* child = ChildOf(ParentOf(item), 0); child; child = SiblingOf(child, 1)) {
        const bool end = child == anchor || child == item;
        if (!inRange && !end)
            continue;
        AddToSelection(child);
        if (inRange && end)
            break;
        inRange = true;
        // With both ends on one item no second end would come, and the walk would select
        // everything down to the last sibling.
        if (anchor == item)
            break;
    }
    return true;
}

void CTreeCtrlMultiSelectMoveBranch::ExpandItem(QTreeWidgetItem* item, int code)
{
    // Collapsing must not hide the selection, so the collapsed item takes it over. Testing one
    // member is enough: the selected items are siblings, so either all or none lie below this
    // item. If the item is itself selected, nothing changes.
    if (code == TVE_COLLAPSE && !m_selection.empty()) {
        QTreeWidgetItem* first = *m_selection.begin();
        if (first != item && IsInSubtree(first, item))
            SelectItem(item);
    }
    if (code == TVE_COLLAPSE || code == TVE_EXPAND)
        item->setExpanded(code == TVE_EXPAND);
}

// Returns the topmost selected item. The set's first member serves only to find the common parent;
// the order comes from walking that parent's children.
QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::GetFirstSelectedSibling() const
{
    if (m_selection.empty())
        return nullptr;
    for (QTreeWidgetItem* child = ChildOf(ParentOf(*m_selection.begin()), 0); child; child = SiblingOf(child, 1))
        if (child->isSelected())
            return child;
    return nullptr;
}

// ---- deletion --------------------------------------------------------------

bool CTreeCtrlMultiSelectMoveBranch::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return false;
    RemoveFromSelection(item);
    RemoveItem(item);
    return true;
}

void CTreeCtrlMultiSelectMoveBranch::DeleteAllItems()
{
    QTreeWidgetItem* root = topLevelItem(0);
    while (root) {
        // Read before the deletion, as the root can't be asked for its sibling afterwards.
        QTreeWidgetItem* next = SiblingOf(root, 1);
        DeleteItem(root);
        root = next;
    }
}

bool CTreeCtrlMultiSelectMoveBranch::DeleteSelectedItems()
{
    bool deleted = false;
    // Each pass searches again from the set, which the deletion has just shortened, so no pointer
    // to a deleted item is carried over. The loop ends when the set is empty.
    while (QTreeWidgetItem* item = GetFirstSelectedSibling()) {
        RemoveFromSelection(item);
        DeleteItem(item);
        deleted = true;
    }
    return deleted;
}

void CTreeCtrlMultiSelectMoveBranch::RemoveItem(QTreeWidgetItem* item)
{
    // Must come before the delete: the subtree test climbs parent() links, which have to be alive
    // still.
    ForgetSubtree(item);
    delete item;
}

void CTreeCtrlMultiSelectMoveBranch::ForgetSubtree(QTreeWidgetItem* item)
{
    // Qt deletes the item's children with it: nothing may keep pointing into them.
    for (auto it = m_selection.begin(); it != m_selection.end();)
        it = IsInSubtree(*it, item) ? m_selection.erase(it) : std::next(it);
    if (m_anchor && IsInSubtree(m_anchor, item))
        m_anchor = nullptr;
    if (m_pressedItem && IsInSubtree(m_pressedItem, item))
        m_pressedItem = nullptr;
    if (m_insertMark && IsInSubtree(m_insertMark, item))
        SetInsertMark(nullptr, false);
}

// An item counts as part of its own subtree; a null item is in none.
bool CTreeCtrlMultiSelectMoveBranch::IsInSubtree(QTreeWidgetItem* item, QTreeWidgetItem* root)
{
    for (; item; item = item->parent())
        if (item == root)
            return true;
    return false;
}

// ---- checks and data -------------------------------------------------------

bool CTreeCtrlMultiSelectMoveBranch::GetCheck(QTreeWidgetItem* item)
{
    // A partially checked item reads as unchecked, so inverting it checks it.
    return item->checkState(0) == Qt::Checked;
}

void CTreeCtrlMultiSelectMoveBranch::SetCheck(QTreeWidgetItem* item, bool check)
{
    item->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
}

void CTreeCtrlMultiSelectMoveBranch::SetCheckRecursive(QTreeWidgetItem* item, bool check)
{
    for (int i = 0; i < item->childCount(); ++i)
        SetCheckRecursive(item->child(i), check);
    SetCheck(item, check);
}

quintptr CTreeCtrlMultiSelectMoveBranch::GetItemData(QTreeWidgetItem* item)
{
    // An item that was never given data yields 0, the same value CopyItem leaves in a source.
    return item->data(0, kItemDataRole).value<quintptr>();
}

void CTreeCtrlMultiSelectMoveBranch::SetItemData(QTreeWidgetItem* item, quintptr data)
{
    item->setData(0, kItemDataRole, QVariant::fromValue(data));
}

// ---- moving branches -------------------------------------------------------

QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::ParentOf(QTreeWidgetItem* item)
{
    // Null stands for the top level, so two top-level items count as having the same parent, and
    // ChildOf turns the null back into the invisible root.
    return item ? item->parent() : nullptr;
}

QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::ChildOf(QTreeWidgetItem* parent, int index) const
{
    QTreeWidgetItem* owner = parent ? parent : invisibleRootItem();
    // An index outside the children gives null. That ends the sibling walks and lets SiblingOf
    // answer for both ends: offset -1 from index 0 asks for -1 and gets null.
    return index >= 0 && index < owner->childCount() ? owner->child(index) : nullptr;
}

QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::SiblingOf(QTreeWidgetItem* item, int offset) const
{
    QTreeWidgetItem* owner = item->parent() ? item->parent() : invisibleRootItem();
    return ChildOf(item->parent(), owner->indexOfChild(item) + offset);
}

void CTreeCtrlMultiSelectMoveBranch::InsertItemAt(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                                  QTreeWidgetItem* insertAfter)
{
    QTreeWidgetItem* owner = parent ? parent : invisibleRootItem();
    // The end is the default: it is used for TVI_LAST, for null and for an insertAfter that is not
    // a child of this owner. An insertAfter at index 2 gives 3.
    int index = owner->childCount();
    if (insertAfter == TVI_FIRST) {
        index = 0;
    } else if (insertAfter != TVI_LAST && insertAfter) {
        const int after = owner->indexOfChild(insertAfter);
        if (after >= 0)
            index = after + 1;
    }
    owner->insertChild(index, item);
}

QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::CopyItem(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                                          QTreeWidgetItem* insertAfter)
{
    auto* copy = new QTreeWidgetItem;
    copy->setText(0, item->text(0));
    copy->setIcon(0, item->icon(0));
    copy->setFlags(item->flags());
    copy->setChildIndicatorPolicy(item->childIndicatorPolicy());
    InsertItemAt(copy, parent, insertAfter);
    // The data moves: whatever it owns now belongs to the copy.
    SetItemData(copy, GetItemData(item));
    // Only one of the two items may hold the data, since the original is deleted at the end of a
    // move.
    SetItemData(item, 0);
    copy->setCheckState(0, item->checkState(0));
    return copy;
}

// Copies the item, then its children in their order, each appended to the new copy. The parent
// must not lie inside the item's own branch: childCount() is read on each pass, so the copies
// would be copied again. CanDrop rules that out for drops by refusing a target in a selected
// branch.
QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::CopyBranch(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                                            QTreeWidgetItem* insertAfter)
{
    QTreeWidgetItem* copy = CopyItem(item, parent, insertAfter);
    for (int i = 0; i < item->childCount(); ++i)
        CopyBranch(item->child(i), copy, TVI_LAST);
    // The expanded state belongs to the view, so it can be set only once the copy is in the tree;
    // here its children are in place too.
    if (item->isExpanded())
        copy->setExpanded(true);
    return copy;
}

QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::MoveBranch(QTreeWidgetItem* item, QTreeWidgetItem* parent,
                                                            QTreeWidgetItem* insertAfter)
{
    // The caller has to go on with the returned copy. RemoveItem takes the original out of
    // m_selection and clears the anchor, pressed item or insert mark if they point into the
    // branch, but does not redirect them to the copy.
    QTreeWidgetItem* copy = CopyBranch(item, parent, insertAfter);
    // Its data, and its children's, went to the copies: removing it loses nothing.
    RemoveItem(item);
    return copy;
}

// ---- hit tests -------------------------------------------------------------

QRect CTreeCtrlMultiSelectMoveBranch::LabelRect(QTreeWidgetItem* item, QRect* checkRect, QRect* iconRect) const
{
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    static_cast<LayoutDelegate*>(itemDelegate())->initStyleOption(&option, index);
    *checkRect = style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this);
    *iconRect = style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    // Without the feature there is nothing to hit. An empty rectangle contains no point, so
    // HitTest passes on to the next part.
    if (!(option.features & QStyleOptionViewItem::HasCheckIndicator))
        *checkRect = QRect();
    if (!(option.features & QStyleOptionViewItem::HasDecoration))
        *iconRect = QRect();
    QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    // The label is the text itself, not the rest of the row.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // Room for the margin on both sides: a 50 pixel text with a margin of 3 makes a label 56 wide,
    // unless the cell is narrower.
    const int width = QFontMetrics(option.font).horizontalAdvance(option.text) + 2 * margin;
    text.setWidth(std::min(text.width(), width));
    return text;
}

QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::HitTest(const QPoint& position, int* part) const
{
    if (part)
        *part = TVHT_NOWHERE;
    // A point anywhere on a row hits its item.
    const int rowX = header()->sectionViewportPosition(0) + header()->sectionSize(0) - 1;
    // Only y comes from the caller's point. The x used is the last pixel of the column, 199 for a
    // column from 0 that is 200 wide, so points in the indentation or right of the column find the
    // row too.
    const QModelIndex index = indexAt(QPoint(rowX, position.y()));
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item || !part)
        return item;
    const QRect cell = visualRect(index);
    // The cell starts after the indentation, and the button takes the last indentation step before
    // it. With a cell at 40 and a step of 20, x from 20 to 39 is the button and anything less is
    // indent. A childless item has a button only under ShowIndicator.
    if (position.x() < cell.left()) {
        const bool hasButton = item->childCount() > 0
                               || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
        *part = hasButton && position.x() >= cell.left() - indentation() ? TVHT_ONITEMBUTTON
                                                                          : TVHT_ONITEMINDENT;
        return item;
    }
    QRect checkRect, iconRect;
    const QRect label = LabelRect(item, &checkRect, &iconRect);
    if (checkRect.contains(position))
        *part = TVHT_ONITEMSTATEICON;
    else if (iconRect.contains(position))
        *part = TVHT_ONITEMICON;
    else if (label.contains(position))
        *part = TVHT_ONITEMLABEL;
    else
        *part = TVHT_ONITEMRIGHT;
    return item;
}

// Probes the rows kDropBoundary pixels above and below the point. With rows 20 high from y = 0: y
// = 10 finds the first row twice, so it is on that row; y = 18 finds the first and second and lies
// in the first, so it goes after the first; y = 21 lies in the second, so it goes before the
// second; y = 1 has nothing above, so it goes before the first.
QTreeWidgetItem* CTreeCtrlMultiSelectMoveBranch::HitTestForDrop(int x, int y, bool& between, bool& after)
{
    between = false;
    after = false;
    QTreeWidgetItem* above = HitTest(QPoint(x, y - kDropBoundary), nullptr);
    QTreeWidgetItem* below = HitTest(QPoint(x, y + kDropBoundary), nullptr);
    if (above) {
        if (below == above)
            return above;
        if (!below) {  // below the last row: after it
            between = after = true;
            return above;
        }
        QTreeWidgetItem* at = HitTest(QPoint(x, y), nullptr);
        if (at == above) {
            between = after = true;
            return above;
        }
        if (at != below)
            return nullptr;
    } else if (!below) {
        return nullptr;
    }
    between = true;
    return below;
}

bool CTreeCtrlMultiSelectMoveBranch::CanDrop(QTreeWidgetItem* target, bool between, bool)
{
    // A drop only reorders: the target must be a sibling of the pressed item, and the point must
    // be between rows.
    if (!between || !target || !m_pressedItem || ParentOf(target) != ParentOf(m_pressedItem))
        return false;
    // A selected target, or one below a selected item, would be deleted by the move that is to be
    // placed next to it.
    for (QTreeWidgetItem* item = target; item; item = item->parent())
        if (item->isSelected())
            return false;
    return true;
}

// ---- mouse -----------------------------------------------------------------

void CTreeCtrlMultiSelectMoveBranch::mousePressEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(position, event->modifiers());
    else if (event->button() == Qt::RightButton)
        OnRButtonDown(position);
    event->accept();
}

void CTreeCtrlMultiSelectMoveBranch::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp(event->position().toPoint());
    event->accept();
}

void CTreeCtrlMultiSelectMoveBranch::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The pane decides what a double click does; the tree changes nothing.
    if (QTreeWidgetItem* item = HitTest(event->position().toPoint(), nullptr))
        emit itemDoubleClicked(item, 0);
    event->accept();
}

void CTreeCtrlMultiSelectMoveBranch::TakeCaretIntoEmptySelection()
{
    // If the caret has Qt's selected bit while the set is empty, it joins the set, so that the
    // click handlers see the selection the user sees.
    QTreeWidgetItem* caret = currentItem();
    if (m_selection.empty() && caret && caret->isSelected())
        m_selection.insert(caret);
}

void CTreeCtrlMultiSelectMoveBranch::OnLButtonDown(const QPoint& position, Qt::KeyboardModifiers modifiers)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    TakeCaretIntoEmptySelection();
    int part = TVHT_NOWHERE;
    QTreeWidgetItem* item = HitTest(position, &part);
    if (!item)
        return;
    // The icon, the indent and the space right of the label do nothing on a left press. Only
    // ClickLabel sets m_pressedItem, so a drag starts from a label.
    if (part == TVHT_ONITEMBUTTON)
        ExpandItem(item, item->isExpanded() ? TVE_COLLAPSE : TVE_EXPAND);
    else if (part == TVHT_ONITEMSTATEICON)
        ClickCheckBox(item);
    else if (part == TVHT_ONITEMLABEL)
        ClickLabel(item, modifiers);
}

void CTreeCtrlMultiSelectMoveBranch::ClickCheckBox(QTreeWidgetItem* item)
{
    const bool selected = m_selection.count(item) != 0;
    // A box outside the selection, or the only selected one, toggles its own branch and leaves the
    // other selected items alone.
    if (!selected || m_selection.size() == 1) {
        SetCheckRecursive(item, !GetCheck(item));
    } else {
        // The caret's check decides; without a caret the clicked item's does.
        QTreeWidgetItem* source = currentItem() ? currentItem() : item;
        const bool check = !GetCheck(source);
        // The caret may be outside the selection, for instance after a Ctrl click took it out;
        // then this line is what inverts its check, without its children.
        SetCheck(source, check);
        for (QTreeWidgetItem* member : m_selection)
            SetCheckRecursive(member, check);
    }
    emit mainViewInvalidated();
}

void CTreeCtrlMultiSelectMoveBranch::ClickLabel(QTreeWidgetItem* item, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if ((shift || control) && !m_selection.empty() && !HaveSameParent(item, *m_selection.begin()))
        return;  // the selection only ever holds siblings
    if (shift) {
        // The first Shift click ranges from the caret. The anchor then survives SelectRange, so
        // further Shift clicks move the other end of the same range.
        if (!m_anchor)
            m_anchor = currentItem();
        if (m_anchor) {
            SelectRange(m_anchor, item);
            SetFocusItem(item);
        }
    } else if (control) {
        if (m_selection.count(item))
            RemoveFromSelection(item);
        else
            AddToSelection(item);
        SetFocusItem(item);
        // A later Shift click then starts from the caret, which is this item.
        m_anchor = nullptr;
    } else if (m_selection.size() >= 2 && m_selection.count(item)) {
        // Keep the multi-selection for a drag; the release decides.
        m_deferredSingleSelection = true;
        SetFocusItem(item);
    } else {
        SelectItem(item);
    }
    // Reached for accepted clicks only: the early return above leaves the pressed item unset by
    // this click. Restarting the timer gives each press its full delay.
    m_pressedItem = item;
    m_dragging = false;
    m_dragArmed = false;
    m_dragDelayTimer.start();
}

void CTreeCtrlMultiSelectMoveBranch::OnDragDelayTimer()
{
    // Moves nothing by itself; the next mouse move then counts as a drag, even one within the
    // pressed row.
    m_dragArmed = true;
}

void CTreeCtrlMultiSelectMoveBranch::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!m_pressedItem)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    const QPoint position = event->position().toPoint();
    bool between = false, after = false;
    QTreeWidgetItem* target = HitTestForDrop(position.x(), position.y(), between, after);
    if (!m_dragArmed) {
        // Before the delay is over, a move inside the pressed row is taken for an unsteady click.
        // Leaving the row, or coming near its edge, starts the drag at once.
        if (target == m_pressedItem && !between)
            return;
        m_dragDelayTimer.stop();
        m_dragArmed = true;
    }
    m_dragging = true;
    // The drag needs the whole multi-selection, so the release must not reduce it to the pressed
    // item.
    m_deferredSingleSelection = false;
    viewport()->setCursor(Qt::UpArrowCursor);
    if (!target || !CanDrop(target, between, after)) {
        SetInsertMark(nullptr, false);
        viewport()->setCursor(Qt::ForbiddenCursor);
    } else {
        SetInsertMark(target, after);
    }
}

void CTreeCtrlMultiSelectMoveBranch::OnLButtonUp(const QPoint& position)
{
    SetInsertMark(nullptr, false);
    if (!m_pressedItem)
        return;
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    m_dragDelayTimer.stop();
    if (m_dragging) {
        viewport()->setCursor(Qt::ArrowCursor);
        bool between = false, after = false;
        // The target is worked out again from the release point, not taken from the last insert
        // mark.
        QTreeWidgetItem* target = HitTestForDrop(position.x(), position.y(), between, after);
        if (target && CanDrop(target, between, after))
            DropSelection(target, after);
    } else if (m_deferredSingleSelection) {
        // No drag followed the press on a multi-selection, so it was a plain click and selects
        // that one item.
        SelectItem(m_pressedItem);
        m_deferredSingleSelection = false;
    }
    m_pressedItem = nullptr;
    m_dragging = false;
}

// Moves the selected siblings next to the target, keeping their order. With A B C D, B and D
// selected and a drop before A, B goes first, D goes after the copy of B, and the result is B D A
// C.
void CTreeCtrlMultiSelectMoveBranch::DropSelection(QTreeWidgetItem* target, bool after)
{
    QTreeWidgetItem* oldCaret = currentItem();
    // With no current item, deleting the originals can't make Qt choose a new one.
    SetFocusItem(nullptr);
    QTreeWidgetItem* newParent = ParentOf(target);
    QTreeWidgetItem* insertAfter = target;
    if (!after) {
        QTreeWidgetItem* previous = SiblingOf(target, -1);
        // The previous sibling may itself be selected. That works, as the first move uses it
        // before anything is deleted, and later moves follow the last copy.
        insertAfter = previous ? previous : TVI_FIRST;
    }
    QTreeWidgetItem* newCaret = nullptr;
    if (!m_selection.empty()) {
        QTreeWidgetItem* child = ChildOf(ParentOf(*m_selection.begin()), 0);
        while (child) {
            // Taken before the move, which deletes child.
            QTreeWidgetItem* next = SiblingOf(child, 1);
            // Copies carry no selected bit yet, so they are not moved again.
            if (child->isSelected()) {
                const bool wasCaret = child == oldCaret;
                QTreeWidgetItem* copy = MoveBranch(child, newParent, insertAfter);
                if (wasCaret)
                    newCaret = copy;
                // The original left the set in RemoveItem. The copy joins it now, but gets its
                // selected bit only from RestoreSelectionState after the walk.
                m_selection.insert(copy);
                insertAfter = copy;
            }
            child = next;
        }
    }
    m_anchor = nullptr;
    RestoreSelectionState();
    // If the old caret was not among the moved items this is null, and the tree stays without a
    // caret.
    SetFocusItem(newCaret);
    if (newParent)
        newParent->setExpanded(true);
    m_pressedItem = nullptr;
    emit mainViewInvalidated();
}

void CTreeCtrlMultiSelectMoveBranch::OnRButtonDown(const QPoint& position)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    TakeCaretIntoEmptySelection();
    int part = TVHT_NOWHERE;
    QTreeWidgetItem* item = HitTest(position, &part);
    if (!item || !(part & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    // A right press on a selected item keeps the multi-selection and moves only the caret; on
    // another item it selects that one alone.
    if (m_selection.count(item))
        SetFocusItem(item);
    else
        SelectItem(item);
}

void CTreeCtrlMultiSelectMoveBranch::SetInsertMark(QTreeWidgetItem* item, bool after)
{
    // Mouse moves call this over and over; a repaint is asked for only when the mark changes.
    if (m_insertMark == item && m_insertMarkAfter == after)
        return;
    m_insertMark = item;
    m_insertMarkAfter = after;
    viewport()->update();
}

void CTreeCtrlMultiSelectMoveBranch::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so that the mark lies on top of them.
    QTreeWidget::paintEvent(event);
    if (!m_insertMark)
        return;
    const QRect row = visualItemRect(m_insertMark);
    const int y = m_insertMarkAfter ? row.bottom() : row.top();
    QPainter painter(viewport());
    painter.setPen(QPen(QColor(255, 0, 255), 2));
    painter.drawLine(row.left(), y, viewport()->width(), y);
}

// ---- keys ------------------------------------------------------------------

void CTreeCtrlMultiSelectMoveBranch::keyPressEvent(QKeyEvent* event)
{
    // Only these keys do anything; the item view's own key handling never runs.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QTreeWidgetItem* caret = currentItem();
    switch (event->key()) {
    case Qt::Key_Space:
        ToggleSpace();
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (shift) {
            MoveCaretWithShift(event->key() == Qt::Key_Up);
        } else if (caret) {
            // Goes by visible rows, so it can pass into another parent's children, unlike the
            // Shift form. At either end there is no target and the selection stays.
            QTreeWidgetItem* target = event->key() == Qt::Key_Up ? itemAbove(caret) : itemBelow(caret);
            if (target) {
                SelectItem(target);
                SetFocusItem(target);
            }
        }
        break;
    default:
        break;
    }
    event->accept();
}

void CTreeCtrlMultiSelectMoveBranch::ToggleSpace()
{
    // A drop can leave the control without a caret: then there is no check to invert.
    QTreeWidgetItem* caret = currentItem();
    if (!caret)
        return;
    const bool check = !GetCheck(caret);
    // The caret may be outside the selection; then only its own check changes, while selected
    // items change with their whole branches.
    SetCheck(caret, check);
    for (QTreeWidgetItem* member : m_selection)
        SetCheckRecursive(member, check);
    emit mainViewInvalidated();
}

// Grows or shrinks the range among siblings. From B in A B C, Shift+Down selects B and C; Shift+Up
// then finds B already selected and drops C; another Shift+Up adds A.
void CTreeCtrlMultiSelectMoveBranch::MoveCaretWithShift(bool up)
{
    QTreeWidgetItem* caret = currentItem();
    if (!caret)
        return;
    QTreeWidgetItem* sibling = SiblingOf(caret, up ? -1 : 1);
    if (!sibling)
        return;
    if (!m_anchor) {
        SelectItem(caret);
        // Set after SelectItem, which clears the anchor.
        m_anchor = caret;
    }
    if (m_selection.count(sibling))
        RemoveFromSelection(caret);  // the range shrinks
    AddToSelection(sibling);
    SetFocusItem(sibling);
}
