/*
 * Hosts the object tree in a dock and runs its context menu. The constructor builds one action per
 * menu command and connects it, while OnCreate later moves the manager's tree into the framed
 * client area. Because the actions exist before the tree does, and may outlive it, the handlers
 * fetch the tree again each time they run and do nothing when it is gone. A right click selects a
 * sub-menu by hit test and object type, fills a temporary menu with the shared actions, and the
 * chosen action works on the tree or on its current item.
 */
#include "DockablePaneObjectTree.h"

#include "CommandTable.h"
#include "DialogRenderingObjectArcPrecision.h"
#include "DialogRenderingObjectCodeCheck.h"
#include "DialogRenderingObjectCodeList.h"
#include "DialogRenderingObjectFaceAlpha.h"
#include "DialogRenderingObjectGeometricModelColor.h"
#include "DialogRenderingObjectLineColor.h"
#include "DialogRenderingObjectLineWidth.h"
#include "DialogRenderingObjectMachiningStartPoint.h"
#include "DialogRenderingObjectModelPosition.h"
#include "DialogRenderingObjectPointColor.h"
#include "DialogRenderingObjectPointSize.h"
#include "DialogRenderingObjectProperty.h"
#include "DialogRenderingObjectRapidFeedrate.h"
#include "DialogRenderingObjectToolPathColor.h"
#include "MainFrame.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/RenderingObject.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <type_traits>

namespace {

// The pane's client area: the tree inset by one pixel, framed in the shadow colour.
class ObjectTreeFrame : public QWidget {
public:
    ObjectTreeFrame(CDockablePaneObjectTree* pane) : QWidget(pane), m_pane(pane)
    {
        auto* layout = new QVBoxLayout(this);
        // The margin keeps the tree off the outermost pixels, where paintEvent draws the frame
        // line.
        layout->setContentsMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height, so a 100 x 50 widget passes 99 x 49; otherwise the right and bottom edges would
        // fall outside and be cut off.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // Catches right clicks on the margin and those the tree ignores, since Qt hands an ignored
    // context-menu event on to the parent widget. The position is global, so the pane needs no
    // mapping from this widget.
    void contextMenuEvent(QContextMenuEvent* event) override { m_pane->OnContextMenu(event->globalPos()); }

private:
    CDockablePaneObjectTree* m_pane;
};

}  // namespace

CDockablePaneObjectTree::CDockablePaneObjectTree(QWidget* parent)
    : QDockWidget(QStringLiteral("オブジェクトツリー"), parent)
{
    // QMainWindow::saveState and restoreState recognise a dock by its object name, so changing it
    // would orphan a stored layout.
    setObjectName(QStringLiteral("c32858"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    CreateActions();
}

bool CDockablePaneObjectTree::OnCreate()
{
    CTreeCtrlRenderingObject* tree = Tree();
    if (!tree)
        return false;
    auto* frame = new ObjectTreeFrame(this);
    // From here on the frame is the tree's Qt parent and deletes it along with itself, although
    // the manager still holds the pointer that Tree() returns.
    tree->setParent(frame);
    tree->setObjectName(QStringLiteral("c1"));
    tree->setFrameShape(QFrame::NoFrame);
    frame->layout()->addWidget(tree);
    // Focus given to the frame goes on to the tree, so keyboard input reaches the items.
    frame->setFocusProxy(tree);
    setWidget(frame);
    return true;
}

CTreeCtrlRenderingObject* CDockablePaneObjectTree::Tree() { return CManagerRenderingObject::GetInstance()->Tree; }

void CDockablePaneObjectTree::CreateActions()
{
    for (const MenuEntry& subMenu : ObjectTreeMenuLayout()) {
        for (const MenuEntry& entry : subMenu.Children) {
            // The same command can stand in several sub-menus. It gets one action at its first
            // appearance, which all of them share, so it is connected once and its state is the
            // same wherever it is shown.
            if (entry.EntryKind != MenuEntry::Command || m_actions.count(entry.Id))
                continue;
            // The result of FindCommand is dereferenced unchecked: a command added to the menu
            // layout must also be in the command table.
            m_actions[entry.Id] = MakeCommandAction(*FindCommand(entry.Id), this);
        }
    }
    // Has to follow the loop, because ConnectCommands looks its actions up with at(), which throws
    // for an id that no sub-menu lists.
    ConnectCommands();
}

void CDockablePaneObjectTree::ConnectCommands()
{
    const auto handle = [this](int id, auto handler) {
        QAction* action = m_actions.at(id);
        // The action is enabled here once and not per selection; whether a per-object command
        // suits the current object is tested when it runs.
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
    };
    // The tree-wide commands; those that change what is drawn invalidate the view.
    const auto onTree = [](auto change, bool invalidates) {
        // Captures the change and the flag but no tree pointer, so a tree deleted after connecting
        // is noticed at the next trigger.
        return [change, invalidates] {
            if (CTreeCtrlRenderingObject* tree = Tree()) {
                change(*tree);
                if (invalidates)
                    CMainFrame::InvalidateActiveView();
            }
        };
    };
    using Tree = CTreeCtrlRenderingObject;
    // The alias above hides the static method Tree() for the rest of this function, so a lambda
    // that calls the method has to stand before it.
    handle(TreeCommandId::ToggleCheckAll, onTree([](Tree& t) { t.ToggleCheckAll(); }, true));
    handle(TreeCommandId::CheckAll, onTree([](Tree& t) { t.SetCheckAll(true); }, true));
    handle(TreeCommandId::UncheckAll, onTree([](Tree& t) { t.SetCheckAll(false); }, true));
    handle(TreeCommandId::ExpandAll, onTree([](Tree& t) { t.ExpandAll(Tree::TVE_EXPAND); }, false));
    handle(TreeCommandId::CollapseAll, onTree([](Tree& t) { t.ExpandAll(Tree::TVE_COLLAPSE); }, false));
    handle(TreeCommandId::Close, onTree([](Tree& t) { t.DeleteSelectedItems(); }, true));
    handle(TreeCommandId::CloseAll, &CDockablePaneObjectTree::OnCloseAll);
    // The per-object dialogs, each for the kinds of object it is offered for.
    const auto open = [this](auto dialog, int kinds) {
        using Dialog = typename decltype(dialog)::type;
        // A lambda parameter can carry a type only through a value, so the empty
        // std::type_identity object names the dialog class and is not used otherwise.
        return [this, kinds] { OpenObjectDialog<Dialog>(kinds); };
    };
    // These are bit masks: shapes | paths accepts either kind of object.
    constexpr int shapes = ROT_GEOMETRICMODEL;
    constexpr int paths = ROT_TOOLPATH;
    handle(TreeCommandId::PointColor, open(std::type_identity<CDialogRenderingObjectPointColor>(), shapes | paths));
    handle(TreeCommandId::PointSize, open(std::type_identity<CDialogRenderingObjectPointSize>(), shapes | paths));
    handle(TreeCommandId::LineColor, open(std::type_identity<CDialogRenderingObjectLineColor>(), shapes));
    handle(TreeCommandId::LineWidth, open(std::type_identity<CDialogRenderingObjectLineWidth>(), shapes | paths));
    handle(TreeCommandId::FaceColor, open(std::type_identity<CDialogRenderingObjectGeometricModelColor>(), shapes));
    handle(TreeCommandId::FaceAlpha, open(std::type_identity<CDialogRenderingObjectFaceAlpha>(), shapes));
    handle(TreeCommandId::Property, open(std::type_identity<CDialogRenderingObjectProperty>(), shapes | paths));
    handle(TreeCommandId::ModelPosition, open(std::type_identity<CDialogRenderingObjectModelPosition>(), ROT_MODEL));
    handle(TreeCommandId::ToolPathColor, open(std::type_identity<CDialogRenderingObjectToolPathColor>(), paths));
    handle(TreeCommandId::ArcPrecision, open(std::type_identity<CDialogRenderingObjectArcPrecision>(), paths));
    handle(TreeCommandId::MachiningStartPoint,
           open(std::type_identity<CDialogRenderingObjectMachiningStartPoint>(), paths));
    handle(TreeCommandId::RapidFeedrate, open(std::type_identity<CDialogRenderingObjectRapidFeedrate>(), paths));
    handle(TreeCommandId::CodeCheck, open(std::type_identity<CDialogRenderingObjectCodeCheck>(), paths));
    handle(TreeCommandId::CodeList, open(std::type_identity<CDialogRenderingObjectCodeList>(), paths));
}

QAction* CDockablePaneObjectTree::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

int CDockablePaneObjectTree::ContextSubMenuIndex(bool onItem, int objectType)
{
    if (!onItem)
        return 0;
    switch (objectType) {
    case ROT_GEOMETRICMODEL: return 2;
    case ROT_MODEL: return 3;
    case ROT_TOOLPATH: return 4;
    default: return 1;
    }
}

int CDockablePaneObjectTree::SelectedObjectType() const
{
    // Expects a tree to exist, which OnContextMenu checks before calling. With no object on the
    // current item the result is 0, which ContextSubMenuIndex maps to sub-menu 1.
    const CRenderingObject* object = CTreeCtrlRenderingObject::GetObject(Tree()->currentItem());
    return object ? object->GetType() : 0;
}

void CDockablePaneObjectTree::OnContextMenu(const QPoint& globalPos)
{
    CTreeCtrlRenderingObject* tree = Tree();
    if (!tree)
        return;
    const QPoint treePos = tree->viewport()->mapFromGlobal(globalPos);
    int part = CTreeCtrlRenderingObject::TVHT_NOWHERE;
    // The rectangle test comes first because a click on the frame or a scroll bar maps to a point
    // outside the viewport. HitTest then fills in part, so it must run before the flags are read;
    // a hit beside the icon, label and state icon counts as off the items.
    const bool onItem = tree->viewport()->rect().contains(treePos) && tree->HitTest(treePos, &part) &&
                        (part & (CTreeCtrlRenderingObject::TVHT_ONITEMICON | CTreeCtrlRenderingObject::TVHT_ONITEMLABEL |
                                 CTreeCtrlRenderingObject::TVHT_ONITEMSTATEICON));
    // The type is taken from the tree's current item, not from the item that HitTest reports.
    const MenuEntry& layout =
        ObjectTreeMenuLayout()[ContextSubMenuIndex(onItem, onItem ? SelectedObjectType() : 0)];
    QMenu menu(QString::fromUtf8(layout.Text), this);
    for (const MenuEntry& entry : layout.Children) {
        if (entry.EntryKind == MenuEntry::Separator)
            menu.addSeparator();
        else
            menu.addAction(m_actions.at(entry.Id));
    }
    // Blocks until the menu closes. QMenu does not take ownership of actions added to it, so they
    // survive this local menu and serve the next one.
    menu.exec(globalPos);
}

template <class Dialog> void CDockablePaneObjectTree::OpenObjectDialog(int kinds)
{
    CTreeCtrlRenderingObject* tree = Tree();
    CRenderingObject* object = tree ? CTreeCtrlRenderingObject::GetObject(tree->currentItem()) : nullptr;
    // Any common bit is enough: a tool path, 2048, passes the mask 1024 | 2048 = 3072, while a
    // model, 4096, gives 0 and no dialog opens.
    if (object && (object->GetType() & kinds))
        OpenRenderingObjectDialog<Dialog>(object, this);
}

void CDockablePaneObjectTree::OnCloseAll()
{
    // Goes through the frame's own action, so this command and the frame's close-all take the same
    // path; under another parent nothing happens.
    if (auto* frame = qobject_cast<CMainFrame*>(parentWidget()))
        if (QAction* closeAll = frame->Action(CommandId::FileCloseAll))
            closeAll->trigger();
}
