// The main menu's commands that open a modeless tool dialog: one row per
// command id with the view's opener. A command whose action an edition does
// not have is simply never connected.
#include "Vesk3DView.h"

#include "DialogElementProperty.h"
#include "DialogExport.h"
#include "DialogMeasure.h"
#include "DialogOption.h"
#include "core/ProductEdition.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

struct ToolDialogCommand {
    int id;
    void (*open)(CVesk3DView& view);
};

const std::vector<ToolDialogCommand>& ToolDialogCommands()
{
    static const std::vector<ToolDialogCommand> commands = {
        {32806, [](CVesk3DView& v) { OpenModelessDialog<CDialogMeasure>(v.MeasureDialog, &v); }},
        {32804, [](CVesk3DView& v) { OpenModelessDialog<CDialogElementProperty>(v.ElementPropertyDialog, &v); }},
        {32815,
         [](CVesk3DView& v) { OpenModelessDialog<CDialogExport>(v.ToolDialogSlot(CVesk3DView::TD_EXPORT), &v); }},
        // The options dialog is modal: it lives while it runs.
        {32840,
         [](CVesk3DView& v) {
             CDialogOption dialog(&v, IsNcEdition(), QCoreApplication::applicationFilePath(), &v);
             dialog.exec();
         }},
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
