// The command table: one entry per id, every laid-out command known, keys unique.
#include "app/CommandTable.h"

#include <QAction>
#include <QKeySequence>
#include <gtest/gtest.h>
#include <set>

namespace {
// Appends ids depth first. An entry that is not a Command adds nothing itself, but its Children
// are still walked, so a command nested in submenus at any depth is found; an entry with no
// children ends the recursion.
void CollectIds(std::span<const MenuEntry> entries, std::vector<int>& ids)
{
    for (const MenuEntry& entry : entries) {
        if (entry.EntryKind == MenuEntry::Command)
            ids.push_back(entry.Id);
        CollectIds(entry.Children, ids);
    }
}
}  // namespace

TEST(CommandTable, IdsAreUniqueAndEveryLaidOutCommandIsKnown)
{
    std::set<int> ids;
    for (const CommandInfo& command : AllCommands())
        EXPECT_TRUE(ids.insert(command.Id).second) << command.Id;
    // A vector, since one command may be laid out in several places; repeats here are harmless.
    std::vector<int> used;
    CollectIds(MainMenuLayout(), used);
    CollectIds(ObjectTreeMenuLayout(), used);
    for (const ToolBarLayout& toolBar : ToolBarLayouts())
        CollectIds(toolBar.Buttons, used);
    for (int id : used)
        EXPECT_NE(FindCommand(id), nullptr) << id;
    // An id missing from the table gives null, which is what makes the loop above able to fail.
    EXPECT_EQ(FindCommand(1), nullptr);
}

TEST(CommandTable, KeysAreUniqueAndMatchTheirCommands)
{
    std::set<QString> keys;
    // Commands without a key are skipped, or their empty strings would count as duplicates of each
    // other.
    for (const CommandInfo& command : AllCommands())
        if (command.Shortcut) {
            EXPECT_TRUE(keys.insert(QString::fromLatin1(command.Shortcut)).second) << command.Id;
        }
    const std::pair<int, const char*> cases[] = {
        {32874, "F5"},     {32859, "F6"},     {32860, "F7"},    {32844, "F8"},   {32839, "F9"},
        {32817, "F1"},     {32787, "Ctrl+C"}, {32781, "Ctrl+Z"}, {32782, "Alt+Z"}, {32783, "Alt+Y"},
        {32784, "Ctrl+Y"}, {32785, "Alt+X"},  {32786, "Ctrl+X"}, {32861, "Alt+0"}, {32870, "Alt+9"},
        {32846, "Ctrl+0"}, {32855, "Ctrl+9"},
    };
    for (const auto& [id, key] : cases) {
        // Dereferenced unchecked, so each id listed above must be in the table. The action has no
        // parent, hence the delete below.
        QAction* action = MakeCommandAction(*FindCommand(id), nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(key))) << id;
        EXPECT_EQ(action->shortcutContext(), Qt::WindowShortcut) << id;
        EXPECT_EQ(CommandIdOf(action), id);
        EXPECT_FALSE(action->isEnabled());
        delete action;
    }
}
