// The main menu's commands that open a modeless tool dialog: one row per
// command id with the view's opener. A command whose action an edition does
// not have is simply never connected.
#include "Vesk3DView.h"

#include <algorithm>

namespace {

struct ToolDialogCommand {
    int id;
    void (*open)(CVesk3DView& view);
};

const std::vector<ToolDialogCommand>& ToolDialogCommands()
{
    static const std::vector<ToolDialogCommand> commands = {
        {32808, [](CVesk3DView& view) { view.OnToolModel(); }},
    };
    return commands;
}

}  // namespace

std::vector<int> CVesk3DView::ToolDialogCommandIds()
{
    std::vector<int> ids;
    for (const ToolDialogCommand& command : ToolDialogCommands())
        ids.push_back(command.id);
    return ids;
}

void CVesk3DView::RunToolDialogCommand(int id)
{
    const std::vector<ToolDialogCommand>& commands = ToolDialogCommands();
    const auto found = std::find_if(commands.begin(), commands.end(),
                                    [id](const ToolDialogCommand& c) { return c.id == id; });
    if (found != commands.end())
        found->open(*this);
}
