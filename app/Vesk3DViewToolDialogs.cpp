// The main menu's commands that open a modeless tool dialog: one row per
// command id with the view's opener. A command whose action an edition does
// not have is simply never connected.
#include "Vesk3DView.h"

// The options dialog (modal).
#include "DialogOption.h"
#include "core/ProductEdition.h"

#include <QCoreApplication>

// Pick reports and export.
#include "DialogElementProperty.h"
#include "DialogExport.h"
#include "DialogMeasure.h"
// Analyses and model transforms.
#include "DialogAverageVertexNormal.h"
#include "DialogCalcMinMax.h"
#include "DialogCalcProjectionArea.h"
#include "DialogCalcVolume.h"
#include "DialogCrossSection.h"
#include "DialogDeleteFacet.h"
#include "DialogEnlarge.h"
#include "DialogIsSolid.h"
#include "DialogRotate.h"
#include "DialogTranslate.h"

#include <algorithm>

namespace {

// Opens (or brings forward) the dialog kept in the view's slot `which`.
template <class Dialog, CVesk3DView::ToolDialog which>
void OpenToolDialog(CVesk3DView& view)
{
    OpenModelessDialog<Dialog>(view.ToolDialogSlot(which), &view);
}

struct ToolDialogCommand {
    int id;
    void (*open)(CVesk3DView& view);
};

const std::vector<ToolDialogCommand>& ToolDialogCommands()
{
    using V = CVesk3DView;
    static const std::vector<ToolDialogCommand> commands = {
        // The options dialog is modal: it lives while it runs.
        {32840,
         [](V& v) {
             CDialogOption dialog(&v, IsNcEdition(), QCoreApplication::applicationFilePath(), &v);
             dialog.exec();
         }},
        {32806, [](V& v) { OpenModelessDialog<CDialogMeasure>(v.MeasureDialog, &v); }},
        {32804, [](V& v) { OpenModelessDialog<CDialogElementProperty>(v.ElementPropertyDialog, &v); }},
        {32815, OpenToolDialog<CDialogExport, V::TD_EXPORT>},
        // Analyses and model transforms; 32914 has no menu, only its opener.
        {32903, OpenToolDialog<CDialogCalcMinMax, V::TD_MINMAX>},
        {32802, OpenToolDialog<CDialogCalcVolume, V::TD_VOLUME>},
        {32801,
         [](V& v) {
             OpenModelessDialog<CDialogCalcProjectionArea>(v.ToolDialogSlot(V::TD_PROJECTIONAREA), &v, v);
         }},
        {32805, OpenToolDialog<CDialogIsSolid, V::TD_ISSOLID>},
        {32803, [](V& v) { OpenModelessDialog<CDialogCrossSection>(v.CrossSectionDialog, &v, v); }},
        {32843, OpenToolDialog<CDialogTranslate, V::TD_TRANSLATE>},
        {32842, OpenToolDialog<CDialogRotate, V::TD_ROTATE>},
        {32912, OpenToolDialog<CDialogEnlarge, V::TD_ENLARGE>},
        {32841, OpenToolDialog<CDialogAverageVertexNormal, V::TD_AVERAGEVERTEXNORMAL>},
        {32914, OpenToolDialog<CDialogDeleteFacet, V::TD_DELETEFACET>},
        // The tool model (NC edition).
        {32808, [](V& v) { v.OnToolModel(); }},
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
