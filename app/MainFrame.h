// The main window: menus, the four toolbars, the status bar, the object-tree
// pane, the edition trimming, dropped files, and the teardown of the scene.
#pragma once

#include <QMainWindow>
#include <array>
#include <map>
#include <memory>
#include <span>
#include <vector>

class CDockablePaneObjectTree;
class CVesk3DDoc;
class CVesk3DView;
class QMenu;
class QToolBar;
struct MenuEntry;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds the view, menus, toolbars, status bar and pane; false when one fails.
    bool OnCreate();
    // Deletes the object tree with its objects, closes the tool windows, then
    // writes every setting, the window's placement and docking and the
    // recent-file list in one write of the file. Once a signal asked the
    // program to end (platform/TerminationRequest.h) the objects only close
    // their dialogs: they go with the process, or with the frame.
    void DestroyWindow();
    // Ends the program on a request from outside (a signal, the end of the
    // session) without a question: each menu and modal window that would
    // block the close is dismissed as cancelled, bypassing the questions its
    // own cancel may ask (a modified tool library is left unsaved), a load or
    // save is asked to cancel, and the window closes as its close box does
    // once the work behind them has returned. Requests made meanwhile join
    // the close that runs.
    void CloseOnRequest();

    // The main view, or nullptr before it is made.
    CVesk3DView* GetActiveView() const { return m_view; }
    // Invalidates the program's main view (without erasing), when there is one.
    static void InvalidateActiveView();

    // The action of a command id, or nullptr (a command the edition lacks).
    QAction* Action(int id) const;
    CDockablePaneObjectTree* ObjectTreePane() const { return m_paneObjectTree; }
    // The toolbars in order: file, rendering objects, pick, analysis.
    QToolBar* ToolBar(int index) const { return m_toolBars[index]; }

    // Asks the view to open the command-line files once it can draw.
    void PostOpenCommandLine();
    // Files dropped anywhere on the window, handed on to the view.
    void OnDropFiles(const QStringList& paths);
    // Refills the recent-file entries of the file menu.
    void UpdateRecentFileMenu();

signals:
    void FilesDropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One step of the close on request: dismisses what blocks it, or closes.
    void ContinueCloseOnRequest();
    // Deletes the object tree with every object, when it is still there.
    void DeleteObjectTree();
    bool CreateView();
    void CreateActions();
    void CreateMenus();
    QMenu* CreateMenu(const QString& title, std::span<const MenuEntry> entries);
    bool CreateToolBars();
    bool CreateStatusBar();
    bool CreatePane();
    void ConnectCommands();
    void AcceptDropsOn(QWidget* widget);
    void TrimMenusForEdition();
    void DropUnavailableActions();
    void UpdateCommandStates();
    // The show-and-hide commands of the toolbars, status bar and pane with their windows.
    std::array<std::pair<int, QWidget*>, 6> BarCommands() const;
    // The version the docking state is kept under: a checksum of the
    // toolbars' names and buttons, so that a state saved with other toolbars
    // (another edition, another release) is not put onto these.
    int DockStateVersion() const;

    QStatusBar* m_statusBar = nullptr;
    QToolBar* m_toolBars[4] = {};  // file, rendering objects, pick, analysis
    CDockablePaneObjectTree* m_paneObjectTree = nullptr;
    CVesk3DDoc* m_document = nullptr;
    CVesk3DView* m_view = nullptr;  // the central widget, or m_viewOutsideWindow
    // The view where it cannot draw (COpenGLBaseView::IsOpenGLAvailable): a
    // window holding it would crash at its first flush.
    std::unique_ptr<CVesk3DView> m_viewOutsideWindow;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentFilesEnd = nullptr;    // the separator after the recent files
    std::vector<QAction*> m_recentFileActions;  // entries 57616.. in list order
    std::map<int, QAction*> m_actions;    // every command action by id
    bool m_created = false;  // OnCreate succeeded: the bars exist and the workspace is kept
    bool m_closeRequested = false;  // a close on request runs (until the window is destroyed)
    bool m_destroyed = false;
};
