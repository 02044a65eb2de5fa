// The docking pane of the object tree: a one-pixel frame round the tree, and
// the context menu whose commands show, hide, close and edit the objects.
#pragma once

#include <QDockWidget>
#include <map>

class QAction;
class QTreeWidget;

class CDockablePaneObjectTree : public QDockWidget {
    Q_OBJECT
public:
    explicit CDockablePaneObjectTree(QWidget* parent);

    // Makes the tree control window (id 1) inside the pane's frame.
    bool OnCreate();
    QTreeWidget* Tree() const { return m_tree; }
    // The pane's action for a command of menu 405, or nullptr.
    QAction* Action(int id) const;

    // The sub-menu of menu 405 for a right click: 0 off the items, else by the
    // type of the selected item's object (1024 -> 2, 4096 -> 3, 2048 -> 4, other -> 1).
    static int ContextSubMenuIndex(bool onItem, int objectType);

    // Shows the context menu for a right click at a global position.
    void OnContextMenu(const QPoint& globalPos);

private:
    void CreateActions();
    int SelectedObjectType() const;
    void OnCloseAll();

    QTreeWidget* m_tree = nullptr;     // the object-tree control, a child of the frame widget
    std::map<int, QAction*> m_actions;  // the commands of menu 405 by id
};
