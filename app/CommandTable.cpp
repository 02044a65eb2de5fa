/*
 * Keeps the command records in one constant table and describes menus and toolbars as constant
 * trees of ids referring to it. A command entry in a tree holds only its id, so its text, key and
 * check style come from FindCommand, and MakeCommandAction turns the record into a QAction.
 * RadioGroups derives the groups from the order of the main menu, so moving entries there can
 * change behaviour as well as appearance. The spans handed out view static storage and stay valid
 * while the program runs.
 */
#include "CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <algorithm>

namespace {

using E = CommandEdition;
using C = CommandCheck;

// Fields run in the order id, text, shortcut, check style, edition. An id must appear once,
// because FindCommand stops at the first match, but texts may repeat: 32827 and 32838 read the
// same and are still separate commands. Keep shortcuts distinct too, since Qt triggers neither of
// two enabled actions that share a key in one window. The row order does not affect the menus,
// whose order comes from the layouts below; it is only what AllCommands exposes.
constexpr CommandInfo kCommands[] = {
    // File
    {32816, "インポート(&I)...", nullptr, C::None, E::All},
    {32815, "エクスポート(&E)...", nullptr, C::None, E::All},
    {32814, "すべて閉じる(&C)", nullptr, C::None, E::All},
    {57665, "アプリケーションの終了(&X)", nullptr, C::None, E::All},
    // View: bars and pane
    {59392, "ファイル ツールバー", nullptr, C::Check, E::All},
    {32878, "描画オブジェクト ツールバー", nullptr, C::Check, E::All},
    {32877, "ピック ツールバー", nullptr, C::Check, E::All},
    {32876, "解析 ツールバー", nullptr, C::Check, E::All},
    {59393, "ステータス バー", nullptr, C::Check, E::All},
    {32858, "オブジェクトツリー(&O)", nullptr, C::Check, E::All},
    // View: camera
    {32874, "回転中心(&R)...", "F5", C::None, E::All},
    {32859, "描画中心(&P)...", "F6", C::None, E::All},
    {32860, "描画倍率(&Z)...", "F7", C::None, E::All},
    {32844, "ビューアジャスト(&A)", "F8", C::None, E::All},
    {32781, "上面図", "Ctrl+Z", C::None, E::All},
    {32782, "下面図", "Alt+Z", C::None, E::All},
    {32783, "正面図", "Alt+Y", C::None, E::All},
    {32784, "背面図", "Ctrl+Y", C::None, E::All},
    {32785, "左側面図", "Alt+X", C::None, E::All},
    {32786, "右側面図", "Ctrl+X", C::None, E::All},
    {32879, "面図ダイアログ...", nullptr, C::Check, E::All},
    {32875, "回転スライダーダイアログ...", nullptr, C::Check, E::All},
    {32861, "ビュー状態保存 &0", "Alt+0", C::None, E::All},
    {32862, "ビュー状態保存 &1", "Alt+1", C::None, E::All},
    {32863, "ビュー状態保存 &2", "Alt+2", C::None, E::All},
    {32864, "ビュー状態保存 &3", "Alt+3", C::None, E::All},
    {32865, "ビュー状態保存 &4", "Alt+4", C::None, E::All},
    {32866, "ビュー状態保存 &5", "Alt+5", C::None, E::All},
    {32867, "ビュー状態保存 &6", "Alt+6", C::None, E::All},
    {32868, "ビュー状態保存 &7", "Alt+7", C::None, E::All},
    {32869, "ビュー状態保存 &8", "Alt+8", C::None, E::All},
    {32870, "ビュー状態保存 &9", "Alt+9", C::None, E::All},
    {32846, "ビュー状態復元 &0", "Ctrl+0", C::None, E::All},
    {32847, "ビュー状態復元 &1", "Ctrl+1", C::None, E::All},
    {32848, "ビュー状態復元 &2", "Ctrl+2", C::None, E::All},
    {32849, "ビュー状態復元 &3", "Ctrl+3", C::None, E::All},
    {32850, "ビュー状態復元 &4", "Ctrl+4", C::None, E::All},
    {32851, "ビュー状態復元 &5", "Ctrl+5", C::None, E::All},
    {32852, "ビュー状態復元 &6", "Ctrl+6", C::None, E::All},
    {32853, "ビュー状態復元 &7", "Ctrl+7", C::None, E::All},
    {32854, "ビュー状態復元 &8", "Ctrl+8", C::None, E::All},
    {32855, "ビュー状態復元 &9", "Ctrl+9", C::None, E::All},
    {32907, "画面中心", nullptr, C::Radio, E::All},
    {32908, "回転中心", nullptr, C::Radio, E::All},
    {32910, "カーソル位置", nullptr, C::Radio, E::All},
    {32872, "フラットシェーディング", nullptr, C::Radio, E::All},
    {32873, "スムースシェーディング", nullptr, C::Radio, E::All},
    {32857, "移動描画", nullptr, C::Check, E::All},
    {32787, "キャプチャ", "Ctrl+C", C::None, E::All},
    // Rendering objects
    {32771, "軸-点描画", nullptr, C::Check, E::All},
    {32772, "軸-線描画", nullptr, C::Check, E::All},
    {32773, "軸-ラベル描画", nullptr, C::Check, E::All},
    {32774, "形状モデル-点描画", nullptr, C::Check, E::All},
    {32775, "形状モデル-線描画", nullptr, C::Check, E::All},
    {32776, "形状モデル-面描画", nullptr, C::Check, E::All},
    {32777, "形状モデル-ラベル描画", nullptr, C::Check, E::All},
    {32778, "ツールパス-点描画", nullptr, C::Check, E::NcOnly},
    {32779, "ツールパス-線描画", nullptr, C::Check, E::NcOnly},
    {32780, "ツールパス-ラベル描画", nullptr, C::Check, E::NcOnly},
    // Pick
    {32839, "要素上任意点ピック", "F9", C::Check, E::All},
    // Transform
    {32843, "平行移動(T)...", nullptr, C::None, E::All},
    {32842, "回転移動(&R)...", nullptr, C::None, E::All},
    {32912, "拡大縮小(&E)...", nullptr, C::None, E::All},
    {32841, "頂点法線平均化(&N)...", nullptr, C::None, E::All},
    // Analysis
    {32806, "測定(&M)...", nullptr, C::None, E::All},
    {32804, "要素特性(&P)...", nullptr, C::None, E::All},
    {32903, "ミニマックス(&X)...", nullptr, C::None, E::All},
    {32802, "体積計算(&V)...", nullptr, C::None, E::All},
    {32801, "投影面積計算(&P)...", nullptr, C::None, E::All},
    {32805, "ソリッド判定(&J)...", nullptr, C::None, E::All},
    {32803, "断面表示(ピック)(&S)...", nullptr, C::None, E::All},
    {32807, "断面表示(方程式)&E)...", nullptr, C::None, E::All},
    {32808, "工具モデル表示(&T)...", nullptr, C::None, E::NcOnly},
    // Tools and help
    {32840, "オプション(&O)...", nullptr, C::None, E::All},
    {32817, "目次", "F1", C::None, E::All},
    {57664, "バージョン情報", nullptr, C::None, E::All},
    // Development menu
    {32845, "光源設定...", nullptr, C::None, E::Development},
    {57600, "新規作成(&N)", nullptr, C::None, E::Development},
    {57601, "開く(&O)...", nullptr, C::None, E::Development},
    {57603, "上書き保存(&S)", nullptr, C::None, E::Development},
    {57604, "名前を付けて保存(&A)...", nullptr, C::None, E::Development},
    {32914, "面分削除(&D)...", nullptr, C::None, E::Development},
    // Object-tree pane (menu 405)
    {32835, "描画／非描画反転", nullptr, C::None, E::All},
    {32837, "すべて描画", nullptr, C::None, E::All},
    {32836, "すべて非描画", nullptr, C::None, E::All},
    {32824, "全展開", nullptr, C::None, E::All},
    {32823, "全折りたたみ", nullptr, C::None, E::All},
    {32820, "すべて閉じる", nullptr, C::None, E::All},
    {32819, "閉じる", nullptr, C::None, E::All},
    {32831, "点の色...", nullptr, C::None, E::All},
    {32832, "点の大きさ...", nullptr, C::None, E::All},
    {32827, "線の色...", nullptr, C::None, E::All},
    {32828, "線の太さ...", nullptr, C::None, E::All},
    {32826, "面の色...", nullptr, C::None, E::All},
    {32825, "面の透明度...", nullptr, C::None, E::All},
    {32833, "プロパティ...", nullptr, C::None, E::All},
    {32830, "モデル位置...", nullptr, C::None, E::All},
    {32838, "線の色...", nullptr, C::None, E::All},
    {32818, "円弧描画精度...", nullptr, C::None, E::All},
    {32829, "加工開始点...", nullptr, C::None, E::All},
    {32834, "早送り速度...", nullptr, C::None, E::All},
    {32822, "コードリスト...", nullptr, C::None, E::All},
    {32821, "コードチェック...", nullptr, C::None, E::All},
    // NC code check list (menu 402) and NC code list (menu 403)
    {32809, "基準値...", nullptr, C::None, E::All},
    {32810, "すべての行を描画", nullptr, C::None, E::All},
    {32811, "この行を描画開始行にする", nullptr, C::None, E::All},
    {32813, "この行を描画終了行にする", nullptr, C::None, E::All},
    {32812, "この行以外を非描画", nullptr, C::None, E::All},
};

// Text stays null and Children empty, so code that shows the entry has to look its id up.
constexpr MenuEntry Cmd(int id) { return {MenuEntry::Command, id}; }
constexpr MenuEntry Sep() { return {MenuEntry::Separator}; }
// Stores a view of the children, not a copy. The array must outlive the entry, which is why each
// sub-menu is a named constant defined before the menu that holds it.
constexpr MenuEntry Sub(const char* text, std::span<const MenuEntry> children)
{
    return {MenuEntry::SubMenu, 0, text, children};
}

// No Sep() follows the recent-file entry, because that entry already stands for the list and its
// own separator.
constexpr MenuEntry kFileMenu[] = {
    Cmd(32816), Cmd(32815), Cmd(32814), Sep(), {MenuEntry::RecentFiles}, Cmd(57665),
};
// The ids are consecutive: slot n is 32861 + n, so slot 3 is 32864, with Alt+3 in the command
// table.
constexpr MenuEntry kSaveViewStateMenu[] = {
    Cmd(32861), Cmd(32862), Cmd(32863), Cmd(32864), Cmd(32865),
    Cmd(32866), Cmd(32867), Cmd(32868), Cmd(32869), Cmd(32870),
};
// Slot n is 32846 + n, so slot 3 is 32849 with Ctrl+3, the counterpart of 32864 in the save menu.
constexpr MenuEntry kRestoreViewStateMenu[] = {
    Cmd(32846), Cmd(32847), Cmd(32848), Cmd(32849), Cmd(32850),
    Cmd(32851), Cmd(32852), Cmd(32853), Cmd(32854), Cmd(32855),
};
// These three form one radio group because they stand next to each other. Their ids skip 32909, so
// the group cannot be treated as a plain id range.
constexpr MenuEntry kZoomCenterMenu[] = {Cmd(32907), Cmd(32908), Cmd(32910)};
// 32872 and 32873 form a radio group only because they are neighbours; the check command 32857
// after them ends the run. A separator between the two would split them into two groups of one.
constexpr MenuEntry kViewMenu[] = {
    Cmd(59392), Cmd(32878), Cmd(32877), Cmd(32876), Cmd(59393), Cmd(32858), Sep(),
    Cmd(32874), Cmd(32859), Cmd(32860), Cmd(32844), Sep(),
    Cmd(32781), Cmd(32782), Cmd(32783), Cmd(32784), Cmd(32785), Cmd(32786), Sep(),
    Cmd(32879), Cmd(32875), Sep(),
    Sub("ビュー状態保存", kSaveViewStateMenu), Sub("ビュー状態復元", kRestoreViewStateMenu), Sep(),
    Sub("ズーム中心", kZoomCenterMenu), Cmd(32872), Cmd(32873), Cmd(32857), Sep(),
    Cmd(32787),
};
// The last three commands are NcOnly in the command table. The layout itself carries no edition,
// so whoever builds the menu has to consult CommandInfo::Edition.
constexpr MenuEntry kRenderingObjectMenu[] = {
    Cmd(32771), Cmd(32772), Cmd(32773), Sep(),
    Cmd(32774), Cmd(32775), Cmd(32776), Cmd(32777), Sep(),
    Cmd(32778), Cmd(32779), Cmd(32780),
};
constexpr MenuEntry kPickMenu[] = {Cmd(32839)};
constexpr MenuEntry kTransformMenu[] = {Cmd(32843), Cmd(32842), Cmd(32912), Cmd(32841)};
constexpr MenuEntry kAnalysisMenu[] = {
    Cmd(32806), Cmd(32804), Sep(), Cmd(32903), Cmd(32802), Cmd(32801), Cmd(32805), Sep(),
    Cmd(32803), Cmd(32807), Sep(), Cmd(32808),
};
constexpr MenuEntry kToolsMenu[] = {Cmd(32840)};
constexpr MenuEntry kHelpMenu[] = {Cmd(32817), Sep(), Cmd(57664)};
constexpr MenuEntry kDevelopmentMenu[] = {
    Cmd(32845), Sep(), Cmd(57600), Cmd(57601), Cmd(57603), Cmd(57604), Sep(), Cmd(32914),
};
// Add new top-level menus before the last entry, since the development menu is promised to be the
// final one.
constexpr MenuEntry kMainMenu[] = {
    Sub("ファイル(&F)", kFileMenu),     Sub("表示(&V)", kViewMenu),
    Sub("描画オブジェクト(&R)", kRenderingObjectMenu),
    Sub("ピック(&P)", kPickMenu),       Sub("変形(&F)", kTransformMenu),
    Sub("解析(&A)", kAnalysisMenu),     Sub("ツール(&T)", kToolsMenu),
    Sub("ヘルプ(&H)", kHelpMenu),       Sub("開発用(&D)", kDevelopmentMenu),
};

constexpr MenuEntry kFileToolBar[] = {Cmd(32816)};
// Repeats the ids and separators of kRenderingObjectMenu, so a command added to one usually needs
// adding to the other.
constexpr MenuEntry kRenderingObjectToolBar[] = {
    Cmd(32771), Cmd(32772), Cmd(32773), Sep(), Cmd(32774), Cmd(32775), Cmd(32776), Cmd(32777),
    Sep(), Cmd(32778), Cmd(32779), Cmd(32780),
};
constexpr MenuEntry kPickToolBar[] = {Cmd(32839)};
// A subset of kAnalysisMenu: 32903, 32802, 32801 and 32805 can be reached from the menu only.
constexpr MenuEntry kAnalysisToolBar[] = {
    Cmd(32806), Cmd(32804), Sep(), Cmd(32803), Cmd(32807), Sep(), Cmd(32808),
};
// The captions repeat the texts of commands 59392, 32878, 32877 and 32876 in that order, so a
// renamed toolbar needs both places changed.
constexpr ToolBarLayout kToolBars[] = {
    {128, "ファイル ツールバー", kFileToolBar},
    {408, "描画オブジェクト ツールバー", kRenderingObjectToolBar},
    {407, "ピック ツールバー", kPickToolBar},
    {406, "解析 ツールバー", kAnalysisToolBar},
};

constexpr MenuEntry kOutsideObjectMenu[] = {
    Cmd(32835), Sep(), Cmd(32837), Cmd(32836), Sep(), Cmd(32824), Cmd(32823), Sep(), Cmd(32820),
};
constexpr MenuEntry kNullObjectMenu[] = {Cmd(32819)};
constexpr MenuEntry kGeometricModelMenu[] = {
    Cmd(32831), Cmd(32832), Sep(), Cmd(32827), Cmd(32828), Sep(), Cmd(32826), Cmd(32825),
    Sep(), Cmd(32833),
};
constexpr MenuEntry kModelMenu[] = {Cmd(32830), Sep(), Cmd(32819)};
// Offers 32838 for the line colour where kGeometricModelMenu has 32827, though both show the same
// text. Other ids, such as 32831, 32828 and 32833, are shared by the two menus, so the id alone
// does not tell which sub-menu was used.
constexpr MenuEntry kToolPathMenu[] = {
    Cmd(32831), Cmd(32832), Sep(), Cmd(32838), Cmd(32828), Sep(), Cmd(32818), Cmd(32829),
    Cmd(32834), Sep(), Cmd(32822), Cmd(32821), Sep(), Cmd(32833), Sep(), Cmd(32819),
};
// A sub-menu is identified by its position, from 0 for the outside-object menu to 4 for the
// tool-path menu. Reordering the entries changes what an index selects.
constexpr MenuEntry kObjectTreeMenu[] = {
    Sub("[オブジェクト外]", kOutsideObjectMenu),
    Sub("[NULLオブジェクト]", kNullObjectMenu),
    Sub("[形状モデルオブジェクト]", kGeometricModelMenu),
    Sub("[モデルオブジェクト]", kModelMenu),
    Sub("[ツールパスオブジェクト]", kToolPathMenu),
};

// SetCommandId and CommandIdOf must use the same name, because Qt stores it as a dynamic property
// and a mismatch would simply read back as 0.
constexpr const char* kCommandIdProperty = "veskCommandId";

}  // namespace

std::span<const CommandInfo> AllCommands() { return kCommands; }

// Searches linearly and returns a pointer into the static table, so the caller must not free it.
// Ids outside the table give nullptr; 57616, the first recent-file id, is one of them.
const CommandInfo* FindCommand(int id)
{
    const auto* found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [id](const CommandInfo& c) { return c.Id == id; });
    return found == std::end(kCommands) ? nullptr : found;
}

std::span<const MenuEntry> MainMenuLayout() { return kMainMenu; }

std::span<const ToolBarLayout> ToolBarLayouts() { return kToolBars; }

std::span<const MenuEntry> ObjectTreeMenuLayout() { return kObjectTreeMenu; }

namespace {

// Appends one group for each unbroken run of radio commands, descending into sub-menus as it meets
// them. Groups therefore come out in menu order.
void CollectRadioGroups(std::span<const MenuEntry> entries, std::vector<std::vector<int>>& groups)
{
    // Local to one menu level, so a run in a sub-menu cannot continue one in its parent.
    bool inRun = false;
    for (const MenuEntry& entry : entries) {
        // Separators, sub-menus, the recent-file entry and unknown ids all leave this null, count
        // as not radio and so end a run.
        const CommandInfo* command = entry.EntryKind == MenuEntry::Command ? FindCommand(entry.Id) : nullptr;
        const bool radio = command && command->Check == CommandCheck::Radio;
        if (radio && !inRun)
            groups.emplace_back();
        if (radio)
            groups.back().push_back(entry.Id);
        // A sub-menu entry leaves this false, so a radio command right after it opens a new group.
        // Otherwise it would join the sub-menu's last group, which is what groups.back() refers to
        // after the recursion.
        inRun = radio;
        if (entry.EntryKind == MenuEntry::SubMenu)
            CollectRadioGroups(entry.Children, groups);
    }
}

}  // namespace

// With the present layout the result is {32907, 32908, 32910} from the zoom sub-menu, then {32872,
// 32873} from the view menu. The object-tree menu is not scanned.
std::vector<std::vector<int>> RadioGroups()
{
    std::vector<std::vector<int>> groups;
    CollectRadioGroups(kMainMenu, groups);
    return groups;
}

// A non-null parent owns the action and deletes it; with a null parent the caller has to.
QAction* MakeCommandAction(const CommandInfo& command, QObject* parent)
{
    auto* action = new QAction(QString::fromUtf8(command.Text), parent);
    if (command.Shortcut) {
        action->setShortcut(QKeySequence(QString::fromLatin1(command.Shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
    }
    // This only lets the action hold a mark. Radio commands are not made exclusive here; their
    // grouping has to come from RadioGroups.
    action->setCheckable(command.Check != CommandCheck::None);
    SetCommandId(action, command.Id);
    // A disabled action ignores its shortcut as well, so the key does nothing until the action is
    // enabled.
    action->setEnabled(false);
    return action;
}

// An action that was never marked has no such property, and the invalid variant converts to 0, the
// same answer as for a null action. 0 must therefore never become a command id.
int CommandIdOf(const QAction* action)
{
    return action ? action->property(kCommandIdProperty).toInt() : 0;
}

void SetCommandId(QAction* action, int id) { action->setProperty(kCommandIdProperty, id); }
