#include "DockablePaneObjectTree.h"

#include "CommandTable.h"
#include "MainFrame.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTypeGeometricModel = 1024;
constexpr int kTypeToolPath = 2048;
constexpr int kTypeModel = 4096;

// The pane's client area: the tree inset by one pixel, framed in the shadow colour.
class ObjectTreeFrame : public QWidget {
public:
    ObjectTreeFrame(CDockablePaneObjectTree* pane) : QWidget(pane), m_pane(pane)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void contextMenuEvent(QContextMenuEvent* event) override { m_pane->OnContextMenu(event->globalPos()); }

private:
    CDockablePaneObjectTree* m_pane;
};

}  // namespace

CDockablePaneObjectTree::CDockablePaneObjectTree(QWidget* parent)
    : QDockWidget(QStringLiteral("オブジェクトツリー"), parent)
{
    setObjectName(QStringLiteral("c32858"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setAllowedAreas(Qt::AllDockWidgetAreas);
    CreateActions();
}

bool CDockablePaneObjectTree::OnCreate()
{
    auto* frame = new ObjectTreeFrame(this);
    m_tree = new QTreeWidget(frame);
    m_tree->setObjectName(QStringLiteral("c1"));
    m_tree->setHeaderHidden(true);
    m_tree->setFrameShape(QFrame::NoFrame);
    frame->layout()->addWidget(m_tree);
    frame->setFocusProxy(m_tree);
    setWidget(frame);
    return true;
}

void CDockablePaneObjectTree::CreateActions()
{
    for (const MenuEntry& subMenu : ObjectTreeMenuLayout()) {
        for (const MenuEntry& entry : subMenu.Children) {
            if (entry.EntryKind != MenuEntry::Command || m_actions.count(entry.Id))
                continue;
            m_actions[entry.Id] = MakeCommandAction(*FindCommand(entry.Id), this);
        }
    }
    QAction* closeAll = m_actions.at(TreeCommandId::CloseAll);
    closeAll->setEnabled(true);
    connect(closeAll, &QAction::triggered, this, &CDockablePaneObjectTree::OnCloseAll);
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
    case kTypeGeometricModel: return 2;
    case kTypeModel: return 3;
    case kTypeToolPath: return 4;
    default: return 1;
    }
}

int CDockablePaneObjectTree::SelectedObjectType() const { return 0; }

void CDockablePaneObjectTree::OnContextMenu(const QPoint& globalPos)
{
    const QPoint treePos = m_tree->viewport()->mapFromGlobal(globalPos);
    const bool onItem = m_tree->viewport()->rect().contains(treePos) && m_tree->itemAt(treePos);
    const MenuEntry& layout =
        ObjectTreeMenuLayout()[ContextSubMenuIndex(onItem, onItem ? SelectedObjectType() : 0)];
    QMenu menu(QString::fromUtf8(layout.Text), this);
    for (const MenuEntry& entry : layout.Children) {
        if (entry.EntryKind == MenuEntry::Separator)
            menu.addSeparator();
        else
            menu.addAction(m_actions.at(entry.Id));
    }
    menu.exec(globalPos);
}

void CDockablePaneObjectTree::OnCloseAll()
{
    if (auto* frame = qobject_cast<CMainFrame*>(parentWidget()))
        if (QAction* closeAll = frame->Action(CommandId::FileCloseAll))
            closeAll->trigger();
}
