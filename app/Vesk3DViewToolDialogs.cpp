// The main menu's commands that open a modeless tool dialog: one row per
// command id with the view's opener. A command whose action an edition does
// not have is simply never connected.
#include "Vesk3DView.h"

#include "DialogLightSetting.h"
#include "DialogRenderingCenterSetting.h"
#include "DialogRenderingRateSetting.h"
#include "DialogRotationCenterSetting.h"
#include "DialogUserDefinedPlaneClipping.h"

#include <algorithm>

namespace {

struct ToolDialogCommand {
    int id;
    void (*open)(CVesk3DView& view);
};

// Opens the view's one dialog of `which`, made as Dialog(view, view).
template <class Dialog, CVesk3DView::ToolDialog which>
void OpenViewDialog(CVesk3DView& view)
{
    OpenModelessDialog<Dialog>(view.ToolDialogSlot(which), &view, view);
}

const std::vector<ToolDialogCommand>& ToolDialogCommands()
{
    static const std::vector<ToolDialogCommand> commands = {
        {32874, OpenViewDialog<CDialogRotationCenterSetting, CVesk3DView::TD_ROTATIONCENTER>},
        {32859, OpenViewDialog<CDialogRenderingCenterSetting, CVesk3DView::TD_RENDERINGCENTER>},
        {32860, OpenViewDialog<CDialogRenderingRateSetting, CVesk3DView::TD_RENDERINGRATE>},
        {32807, OpenViewDialog<CDialogUserDefinedPlaneClipping, CVesk3DView::TD_USERPLANECLIPPING>},
        // No edition has this command's action: the view's tests open the dialog by its id.
        {32845, OpenViewDialog<CDialogLightSetting, CVesk3DView::TD_LIGHTSETTING>},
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
