// Every command of the menus, toolbars and accelerators: id, text, key, check
// state and edition, with the layouts of the main menu, the four toolbars and
// the object-tree pane's context menu. QActions are made from here only.
#pragma once

#include <span>
#include <vector>

class QAction;
class QObject;

// How a command's update handler marks it.
enum class CommandCheck {
    None,
    Check,  // a check mark that follows a switch or a visibility
    Radio,  // one mark among a group of commands
};

// In which build a command can be chosen.
enum class CommandEdition {
    All,
    NcOnly,       // tool-path drawing and the tool model: only under "Vesk Nc Viewer"
    Development,  // the development menu, which the frame always removes
};

struct CommandInfo {
    int Id;               // the command id, kept as the action's data
    const char* Text;     // menu text, UTF-8, with its "&" mnemonic
    const char* Shortcut; // portable key sequence, or nullptr
    CommandCheck Check;
    CommandEdition Edition;
};

// One entry of a menu or a toolbar. A sub-menu entry has Text and Children;
// the recent-file entry stands for the list of recent files and a separator
// after it.
struct MenuEntry {
    enum Kind { Command, Separator, SubMenu, RecentFiles };
    Kind EntryKind;
    int Id = 0;
    const char* Text = nullptr;
    std::span<const MenuEntry> Children = {};
};

struct ToolBarLayout {
    int ResourceId;            // the toolbar's resource and window id
    const char* Caption;
    std::span<const MenuEntry> Buttons;  // commands and separators only
};

// Framework command ids kept from the original program.
namespace CommandId {
inline constexpr int FileMruFirst = 57616;  // recent files 57616..57631
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;
inline constexpr int ViewToolBar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int HelpContents = 32817;
inline constexpr int ViewObjectTree = 32858;
inline constexpr int ViewRenderingObjectToolBar = 32878;
inline constexpr int ViewPickToolBar = 32877;
inline constexpr int ViewAnalysisToolBar = 32876;
inline constexpr int FileCloseAll = 32814;
inline constexpr int FileImport = 32816;
}  // namespace CommandId

// The object-tree pane's context-menu commands (menu 405): tree-wide ones
// and the per-object dialogs.
namespace TreeCommandId {
inline constexpr int Close = 32819;
inline constexpr int CloseAll = 32820;
inline constexpr int CodeCheck = 32821;
inline constexpr int CodeList = 32822;
inline constexpr int CollapseAll = 32823;
inline constexpr int ExpandAll = 32824;
inline constexpr int ToggleCheckAll = 32835;
inline constexpr int UncheckAll = 32836;
inline constexpr int CheckAll = 32837;
inline constexpr int ArcPrecision = 32818;
inline constexpr int FaceAlpha = 32825;
inline constexpr int FaceColor = 32826;
inline constexpr int LineColor = 32827;
inline constexpr int LineWidth = 32828;
inline constexpr int MachiningStartPoint = 32829;
inline constexpr int ModelPosition = 32830;
inline constexpr int PointColor = 32831;
inline constexpr int PointSize = 32832;
inline constexpr int Property = 32833;
inline constexpr int RapidFeedrate = 32834;
inline constexpr int ToolPathColor = 32838;
}  // namespace TreeCommandId

// Every command; ids are unique.
std::span<const CommandInfo> AllCommands();
// The command with this id, or nullptr.
const CommandInfo* FindCommand(int id);

// The main menu (resource 128): its top-level menus in order, the last one
// being the development menu.
std::span<const MenuEntry> MainMenuLayout();
// The four toolbars in order: file, rendering objects, pick, analysis.
std::span<const ToolBarLayout> ToolBarLayouts();
// The object-tree pane's context menu (resource 405): sub-menus 0 to 4.
std::span<const MenuEntry> ObjectTreeMenuLayout();
// The radio commands of the main menu in their groups, one mark per group:
// each run of radio commands next to each other in one menu.
std::vector<std::vector<int>> RadioGroups();

// A new action for the command: text, key (a shortcut of the window the
// action is added to; tool dialogs hand their keys on to it themselves, so
// their widgets still get the keys), checkable for check and radio commands,
// the id as its data. Disabled until a handler enables it.
QAction* MakeCommandAction(const CommandInfo& command, QObject* parent);
// The command id an action was made for, or 0.
int CommandIdOf(const QAction* action);
// Marks an action made elsewhere (a recent-file entry) with its command id.
void SetCommandId(QAction* action, int id);
