/*
 * Builds the main window around the 3D view and takes it down again in a fixed order. Menus,
 * toolbars and command handlers share one action per command through the map m_actions, so a
 * change of state or a deletion shows in each place at once. OnCreate fills the map, builds the
 * parts, trims what the edition lacks and then connects the rest. Closing and destruction both
 * lead to DestroyWindow, which saves the workspace and does its work once.
 */
#include "MainFrame.h"

#include "CommandTable.h"
#include "DialogProgress.h"
#include "DockablePaneObjectTree.h"
#include "FrameWorkspace.h"
#include "QvDialogModeless.h"
#include "ToggleIconEngine.h"
#include "Vesk3DApp.h"
#include "Vesk3DDoc.h"
#include "Vesk3DView.h"
#include "core/ProductEdition.h"
#include "platform/TerminationRequest.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/SettingsProfile.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace {

// Main-menu positions and toolbar indices that the edition trimming addresses.
constexpr int kRenderingObjectMenu = 2;
// These positions count from zero in the layouts as built, before trimming; a menu or toolbar
// inserted ahead of one shifts it.
constexpr int kAnalysisMenu = 5;
constexpr int kRenderingObjectToolBar = 1;
constexpr int kAnalysisToolBar = 3;
// How soon a close from outside looks again after cancelling what blocked it.
constexpr int kCloseRetryMs = 20;

// An empty list, from null data or from URLs that are not local, is what the event filter takes as
// a drag to leave alone.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data)
        return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}

// Removes the last `count` actions of a menu or toolbar, last first.
void RemoveLastActions(QWidget* widget, int count)
{
    // Separators count too: a menu ending in a separator and three commands loses all four with a
    // count of 4. A widget with fewer actions is simply emptied.
    for (int i = 0; i < count && !widget->actions().isEmpty(); ++i) {
        QAction* last = widget->actions().constLast();
        widget->removeAction(last);
        // A command's action belongs to the frame and may sit in other bars, so it is just
        // detached; a separator serves this widget alone and is deleted.
        if (last->isSeparator())
            delete last;
    }
}

// A toolbar command's picture (drawn for any size); a command that is
// switched on and off shows its state on a highlight.
QIcon CommandIcon(const QAction& action)
{
    const QIcon picture(QStringLiteral(":/app/%1.svg").arg(CommandIdOf(&action)));
    return action.isCheckable() ? QIcon(new CToggleIconEngine(picture)) : picture;
}

bool IsAvailable(CommandEdition edition)
{
    return edition == CommandEdition::All || (edition == CommandEdition::NcOnly && IsNcEdition());
}

}  // namespace

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    // The caption is the product title alone; files may be dropped anywhere.
    setAcceptDrops(true);
    installEventFilter(this);
    resize(1024, 768);
}

CMainFrame::~CMainFrame()
{
    // DestroyWindow returns at once if the window was closed before. DeleteObjectTree then covers
    // a tree that it left alive, and does nothing when the pointer is already null.
    DestroyWindow();
    DeleteObjectTree();
}

// The steps depend on each other: menus and toolbars look up the actions, the status bar and the
// pane connect to the view, and the commands need all the bars. False means a part could not be
// made.
bool CMainFrame::OnCreate()
{
    m_document = new CVesk3DDoc(this);
    CreateActions();
    CreateMenus();
    if (!CreateView() || !CreateToolBars() || !CreateStatusBar() || !CreatePane())
        return false;
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Trimming comes before connecting, so that handlers go to surviving actions, and before the
    // restore, so that the version describes the toolbars as they will be at the next save.
    TrimMenusForEdition();
    ConnectCommands();
    setWindowTitle(CVesk3DApp::GetProductName());
    RestoreWorkspace(*this, DockStateVersion());
    // Set last: a window whose creation failed does not overwrite the stored workspace when it is
    // destroyed.
    m_created = true;
    return true;
}

// Derives the version from the toolbars' names and command ids, so that a changed set of buttons
// makes an older docking state be refused. A toolbar c128 with commands 5 and 7 adds "c128:5,7,;"
// to the text that is summed. The 16-bit checksum fits an int.
int CMainFrame::DockStateVersion() const
{
    QByteArray layout;
    for (const QToolBar* toolBar : m_toolBars) {
        layout += toolBar->objectName().toLatin1() + ':';
        for (const QAction* action : toolBar->actions())
            layout += QByteArray::number(CommandIdOf(action)) + ',';
        layout += ';';
    }
    return qChecksum(layout);
}

void CMainFrame::CreateActions()
{
    // A lambda cannot name itself, so it is passed to itself as the first argument to walk the
    // submenus.
    const auto addCommands = [this](auto& self, std::span<const MenuEntry> entries) -> void {
        for (const MenuEntry& entry : entries) {
            if (entry.EntryKind == MenuEntry::SubMenu)
                self(self, entry.Children);
            // A command listed twice in the menus keeps its first action, which both places then
            // share.
            if (entry.EntryKind != MenuEntry::Command || m_actions.count(entry.Id))
                continue;
            // The result is dereferenced unchecked: each command id in the menu layout must be in
            // the command table.
            QAction* action = MakeCommandAction(*FindCommand(entry.Id), this);
            m_actions[entry.Id] = action;
            addAction(action);  // its key works anywhere in the window and in its tool dialogs
        }
    };
    addCommands(addCommands, MainMenuLayout());
    // One mark per group: the menus draw these as radio items.
    for (const std::vector<int>& ids : RadioGroups()) {
        auto* group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        // at() throws for an unknown id, so a radio group may name only commands found in the main
        // menu.
        for (const int id : ids)
            group->addAction(m_actions.at(id));
    }
}

// Calls itself for submenus. The entry for recent files makes no item here: it records the menu
// and a separator, ahead of which UpdateRecentFileMenu inserts the files.
QMenu* CMainFrame::CreateMenu(const QString& title, std::span<const MenuEntry> entries)
{
    auto* menu = new QMenu(title, this);
    for (const MenuEntry& entry : entries) {
        switch (entry.EntryKind) {
        case MenuEntry::Command: menu->addAction(m_actions.at(entry.Id)); break;
        case MenuEntry::Separator: menu->addSeparator(); break;
        case MenuEntry::SubMenu:
            menu->addMenu(CreateMenu(QString::fromUtf8(entry.Text), entry.Children));
            break;
        case MenuEntry::RecentFiles:
            m_fileMenu = menu;
            m_recentFilesEnd = menu->addSeparator();
            break;
        }
    }
    connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    return menu;
}

void CMainFrame::CreateMenus()
{
    for (const MenuEntry& entry : MainMenuLayout())
        menuBar()->addMenu(CreateMenu(QString::fromUtf8(entry.Text), entry.Children));
    UpdateRecentFileMenu();
}

void CMainFrame::UpdateRecentFileMenu()
{
    // Deleting an action also takes it out of the menu, so the old entries need no separate
    // removal.
    for (QAction* action : m_recentFileActions)
        delete action;
    m_recentFileActions.clear();
    const QStringList& entries = CVesk3DApp::Instance()->RecentFileList().Entries();
    // The first entry with path /a&b.nc becomes "&1 /a&&b.nc", shown as "1 /a&b.nc" with the 1
    // underlined.
    for (int i = 0; i < entries.size(); ++i) {
        // Only the number is a mnemonic; an "&" of the path is shown as it is.
        const QString text = QStringLiteral("&%1 ").arg(i + 1) +
                             QString(entries[i]).replace(u'&', QStringLiteral("&&"));
        auto* action = new QAction(text, this);
        SetCommandId(action, CommandId::FileMruFirst + i);
        // The handler keeps the index, not the path, so the entries must match the list; that is
        // why they are rebuilt whenever the file menu opens.
        connect(action, &QAction::triggered, CVesk3DApp::Instance(),
                [i] { CVesk3DApp::Instance()->OnOpenRecentFile(i); });
        m_fileMenu->insertAction(m_recentFilesEnd, action);
        m_recentFileActions.push_back(action);
    }
    if (entries.isEmpty()) {
        auto* placeholder = new QAction(QStringLiteral("最近使ったファイル"), this);
        placeholder->setEnabled(false);
        m_fileMenu->insertAction(m_recentFilesEnd, placeholder);
        // Kept with the file entries so that the next rebuild deletes the placeholder as well.
        m_recentFileActions.push_back(placeholder);
    }
}

// The order of the layouts matters: BarCommands and the edition trimming address the toolbars by
// index.
bool CMainFrame::CreateToolBars()
{
    int index = 0;
    for (const ToolBarLayout& layout : ToolBarLayouts()) {
        auto* toolBar = new QToolBar(QString::fromUtf8(layout.Caption), this);
        // Qt's saveState and restoreState identify a toolbar by its object name, and
        // DockStateVersion uses it too.
        toolBar->setObjectName(QStringLiteral("c%1").arg(layout.ResourceId));
        toolBar->setIconSize(QSize(16, 16));
        toolBar->setAllowedAreas(Qt::AllToolBarAreas);
        for (const MenuEntry& button : layout.Buttons) {
            if (button.EntryKind == MenuEntry::Separator) {
                toolBar->addSeparator();
                continue;
            }
            // The button uses the menu's action, so a toolbar command must also appear in the main
            // menu or at() throws.
            QAction* action = m_actions.at(button.Id);
            action->setIcon(CommandIcon(*action));
            toolBar->addAction(action);
        }
        addToolBar(Qt::TopToolBarArea, toolBar);
        AcceptDropsOn(toolBar);
        m_toolBars[index++] = toolBar;
    }
    return true;
}

// Sets m_view in both cases, so that the later steps need not ask whether OpenGL is there. The
// result is that of the view's own creation.
bool CMainFrame::CreateView()
{
    if (COpenGLBaseView::IsOpenGLAvailable()) {
        m_view = new CVesk3DView(this);
        setCentralWidget(m_view);
    } else {
        // The view stays out of the window, never shown: it keeps the scene,
        // the commands and the files, and an empty widget takes its place.
        m_viewOutsideWindow = std::make_unique<CVesk3DView>();
        m_view = m_viewOutsideWindow.get();
        setCentralWidget(new QWidget(this));
    }
    connect(this, &CMainFrame::FilesDropped, m_view, &CVesk3DView::OnDropFiles);
    return m_view->OnCreate();
}

bool CMainFrame::CreateStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("c59393"));
    setStatusBar(m_statusBar);
    connect(m_view, &COpenGLPickView::statusMessage, m_statusBar, [this](const QString& text) {
        m_statusBar->showMessage(text);
    });
    return true;
}

bool CMainFrame::CreatePane()
{
    // Made without a parent and published through the manager, whose pointer DeleteObjectTree
    // later uses to delete it.
    auto* tree = new CTreeCtrlRenderingObject();
    CManagerRenderingObject::GetInstance()->Tree = tree;
    connect(tree, &CTreeCtrlRenderingObject::mainViewInvalidated, m_view, qOverload<>(&QWidget::update));
    m_paneObjectTree = new CDockablePaneObjectTree(this);
    if (!m_paneObjectTree->OnCreate())
        return false;
    addDockWidget(Qt::RightDockWidgetArea, m_paneObjectTree);
    AcceptDropsOn(m_paneObjectTree);
    return true;
}

void CMainFrame::AcceptDropsOn(QWidget* widget)
{
    // Floating toolbars and panes are windows of their own.
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

void CMainFrame::TrimMenusForEdition()
{
    const QList<QAction*> menus = menuBar()->actions();
    // The counts include separators and must follow the ends of the layouts: an entry added at the
    // end of one of these bars changes what is cut.
    if (!IsNcEdition()) {
        RemoveLastActions(menus[kRenderingObjectMenu]->menu(), 4);
        RemoveLastActions(m_toolBars[kRenderingObjectToolBar], 4);
        RemoveLastActions(menus[kAnalysisMenu]->menu(), 2);
        RemoveLastActions(m_toolBars[kAnalysisToolBar], 2);
    }
    // The last menu goes in both editions. Its action leaves the bar before the menu is deleted,
    // while the command actions it showed belong to the frame and survive.
    QAction* development = menus.constLast();
    menuBar()->removeAction(development);
    delete development->menu();
    DropUnavailableActions();
}

void CMainFrame::DropUnavailableActions()
{
    for (auto it = m_actions.begin(); it != m_actions.end();) {
        if (IsAvailable(FindCommand(it->first)->Edition)) {
            ++it;
            continue;
        }
        // Deleting the action removes it from any menu or toolbar still holding it. erase returns
        // the next element, so the loop goes on with a valid iterator.
        delete it->second;
        it = m_actions.erase(it);
    }
}

void CMainFrame::ConnectCommands()
{
    // Enables an action together with giving it a handler. The id must still be in the map after
    // trimming, which is why the loops over the view's ids test for it first.
    const auto handle = [this](int id, auto receiver, auto slot) {
        QAction* action = m_actions.at(id);
        action->setEnabled(true);
        connect(action, &QAction::triggered, receiver, slot);
    };
    CVesk3DApp* app = CVesk3DApp::Instance();
    handle(CommandId::AppAbout, app, &CVesk3DApp::OnAppAbout);
    handle(CommandId::HelpContents, app, &CVesk3DApp::OnHelpContents);
    handle(CommandId::AppExit, this, &QWidget::close);
    handle(CommandId::FileImport, m_view, &CVesk3DView::OnFileImport);
    for (const auto& [id, bar] : BarCommands())
        handle(id, bar, [bar] { bar->setVisible(!bar->isVisible()); });
    connect(m_fileMenu, &QMenu::aboutToShow, this, &CMainFrame::UpdateRecentFileMenu);
    // The view's own commands; their marks follow the view's state whenever
    // a menu opens and after each command.
    const auto markViewCommands = [this] {
        // A command without a state gives no value and keeps its mark. setChecked does not emit
        // triggered, so marking runs no command.
        for (const auto& [id, action] : m_actions)
            if (const std::optional<bool> checked = m_view->CommandChecked(id))
                action->setChecked(*checked);
    };
    for (const int id : CVesk3DView::ViewCommandIds())
        if (m_actions.count(id))
            handle(id, this, [this, id, markViewCommands] {
                // A click has already flipped a checkable action by the time triggered arrives;
                // marking after the command puts the view's real state back.
                m_view->RunCommand(id);
                markViewCommands();
            });
    for (const int id : CVesk3DView::ToolDialogCommandIds())
        if (m_actions.count(id))
            handle(id, m_view, [this, id] { m_view->RunToolDialogCommand(id); });
    for (QMenu* menu : findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, markViewCommands);
    // Sets the first marks, before a menu has been opened.
    markViewCommands();
}

// The one table that pairs commands with bars, read both for connecting the toggles and for
// setting their marks.
std::array<std::pair<int, QWidget*>, 6> CMainFrame::BarCommands() const
{
    return {{
        {CommandId::ViewToolBar, m_toolBars[0]},
        {CommandId::ViewRenderingObjectToolBar, m_toolBars[1]},
        {CommandId::ViewPickToolBar, m_toolBars[2]},
        {CommandId::ViewAnalysisToolBar, m_toolBars[3]},
        {CommandId::ViewStatusBar, m_statusBar},
        {CommandId::ViewObjectTree, m_paneObjectTree},
    }};
}

// Runs as a menu opens, so a pane closed by its own button is also shown unmarked. These commands
// must survive trimming, since at() throws otherwise.
void CMainFrame::UpdateCommandStates()
{
    for (const auto& [id, bar] : BarCommands())
        m_actions.at(id)->setChecked(bar->isVisible());
}

// Does nothing while the application, its frame or the view does not exist. update() only
// schedules a repaint, so several calls in a row can end in one.
void CMainFrame::InvalidateActiveView()
{
    const CVesk3DApp* app = CVesk3DApp::Instance();
    if (app && app->MainFrame() && app->MainFrame()->GetActiveView())
        app->MainFrame()->GetActiveView()->update();
}

// Null for an unknown id and for a command the edition dropped.
QAction* CMainFrame::Action(int id) const
{
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::PostOpenCommandLine() { m_view->PostOpenCommandLine(); }

void CMainFrame::OnDropFiles(const QStringList& paths) { emit FilesDropped(paths); }

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // False passes a drag without local files on to the widget itself; true, below, ends the
        // event here.
        if (LocalFiles(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = LocalFiles(drop->mimeData());
        if (paths.isEmpty())
            return false;
        drop->acceptProposedAction();
        OnDropFiles(paths);
        return true;
    }
    default: return QMainWindow::eventFilter(watched, event);
    }
}

// The teardown runs inside the close event, and the close is then accepted without a question.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    DestroyWindow();
    event->accept();
}

void CMainFrame::CloseOnRequest()
{
    if (m_destroyed || m_closeRequested)
        return;
    // A second request finds this set and does not start another chain of retries.
    m_closeRequested = true;
    ContinueCloseOnRequest();
}

// Removes one blocking window per pass, then looks again from a timer so that the loop of the
// ended dialog can return first. A menu over two nested dialogs takes a pass for each, and the
// fourth closes the window; a progress dialog may need more while its work stops.
void CMainFrame::ContinueCloseOnRequest()
{
    if (m_destroyed)
        return;
    // A popup is looked for first, since it can be open on top of a modal dialog.
    QWidget* blocking = QApplication::activePopupWidget();
    if (!blocking)
        blocking = QApplication::activeModalWidget();
    if (!blocking) {
        close();
        return;
    }
    // A load or save only asks its work to cancel; any other dialog ends as
    // cancelled without its own cancel, which may ask a question.
    auto* dialog = qobject_cast<QDialog*>(blocking);
    if (dialog && dialog == CDialogProgress::Current())
        dialog->reject();
    else if (dialog)
        dialog->done(QDialog::Rejected);
    else
        blocking->close();
    QTimer::singleShot(kCloseRetryMs, this, &CMainFrame::ContinueCloseOnRequest);
}

void CMainFrame::DestroyWindow()
{
    if (m_destroyed)
        return;
    // Set before the work starts, so that a close arriving during the teardown returns at once.
    m_destroyed = true;
    // Lives to the end of the function and so spans both the workspace and the application's
    // settings written last.
    const CSettingsProfileBatch batch;
    // Saved while the toolbars, pane and status bar still stand as the user left them.
    if (m_created)
        SaveWorkspace(*this, DockStateVersion());
    // The tree goes first and with it every object of the files (each closes
    // its own dialogs and withdraws its picks). A program that a signal asked
    // to end closes the objects' dialogs alone and leaves the objects to the
    // system, which takes back their memory with the process: freeing a
    // program of millions of lines took seconds of the end.
    if (!IsTerminationRequested())
        DeleteObjectTree();
    else if (CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree)
        tree->CloseObjectDialogs();
    // Then the tool windows, whose destroy handlers still reach the view.
    QList<CQvDialogModeless*> dialogs = findChildren<CQvDialogModeless*>();
    // The view kept outside the window has no parent, so the search through the frame's children
    // does not reach its dialogs.
    if (m_viewOutsideWindow)
        dialogs += m_viewOutsideWindow->findChildren<CQvDialogModeless*>();
    for (CQvDialogModeless* dialog : dialogs)
        dialog->DestroyWindow();
    // Null when creation stopped before the view was made or never ran.
    if (m_view)
        m_view->OnDestroy();
    if (const CVesk3DApp* app = CVesk3DApp::Instance())
        app->SaveStdProfileSettings();
}

void CMainFrame::DeleteObjectTree()
{
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    delete manager->Tree;
    // Cleared so that a second call deletes a null pointer, which does nothing, and so that later
    // users of the manager see no tree.
    manager->Tree = nullptr;
}
