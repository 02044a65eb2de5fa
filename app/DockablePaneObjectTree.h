// The docking pane of the object tree: a one-pixel frame round the tree, and
// the context menu whose commands show, hide, close and edit the objects.
#pragma once

#include <QDockWidget>
#include <map>

class CTreeCtrlRenderingObject;
class QAction;

class CDockablePaneObjectTree : public QDockWidget {
    Q_OBJECT
public:
    explicit CDockablePaneObjectTree(QWidget* parent);

    // Shows the rendering-object manager's tree (window id 1) inside the pane's frame.
    bool OnCreate();
    // The tree the pane shows: the rendering-object manager's, null once deleted.
    static CTreeCtrlRenderingObject* Tree();
    // The pane's action for a command of menu 405, or nullptr.
    QAction* Action(int id) const;

    // The sub-menu of menu 405 for a right click: 0 off the items, else by the
    // type of the selected item's object (1024 -> 2, 4096 -> 3, 2048 -> 4, other -> 1).
    static int ContextSubMenuIndex(bool onItem, int objectType);

    // Shows the context menu for a right click at a global position.
    void OnContextMenu(const QPoint& globalPos);

private:
    void CreateActions();
    void ConnectCommands();
    int SelectedObjectType() const;
    void OnCloseAll();
    // Opens (or brings forward) a per-object dialog for the selected object
    // when its type is one of `kinds` (RenderingObjectType bits).
    template <class Dialog> void OpenObjectDialog(int kinds);

    std::map<int, QAction*> m_actions;  // the commands of menu 405 by id
};
