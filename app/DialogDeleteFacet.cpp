/*
 * Deletes the picked facets model by model. GroupFacets gathers the picks into one list of
 * positions per shape model, so that DeleteTriangles receives all facets of a model in a single
 * call and no position is used after an earlier deletion could have shifted it.
 */
#include "DialogDeleteFacet.h"

#include "PickedObjects.h"
#include "scene/ManagerPickObject.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The picked facets' positions per shape model, shape models in the order
// of their first pick.
using FacetGroups = std::vector<std::pair<CRenderingObjectGeometricModel*, std::vector<std::size_t>>>;

// False when a pick is not a facet of a shape model.
bool GroupFacets(const CPickObjectPtrArray& picks, FacetGroups& groups)
{
    for (std::size_t i = 0; i < picks.GetSize(); ++i) {
        const CPickInformation& hit = picks[i].GetInformation();
        auto* shape = dynamic_cast<CRenderingObjectGeometricModel*>(picks[i].GetRenderingObject());
        // The count is tested before the names are read: names[2] holds the kind of element and
        // names[3] the facet's position, so four names are needed.
        if (!shape || hit.nameCount < 4 || hit.names[2] != PEK_FACE)
            return false;
        auto group = std::find_if(groups.begin(), groups.end(), [shape](const auto& g) { return g.first == shape; });
        if (group == groups.end())
            group = groups.insert(groups.end(), {shape, {}});
        group->second.push_back(hit.names[3]);
    }
    return true;
}

}  // namespace

CDialogDeleteFacet::CDialogDeleteFacet(QWidget* parent)
    : CDialogModelTransform(CVesk3DManagerPickObject::PM_DELETEFACET, "面分削除", parent)
{
    LayOut(new QVBoxLayout, {MakeCommandButton("面分削除"), MakeCloseButton(), MakePickResetButton()});
}

void CDialogDeleteFacet::OnOK()
{
    CManagerPickObject& picks = CurrentPickManager();
    if (picks.GetPicks().IsEmpty())
        return Message("面分をピックしてください。");
    RunChange([&] {
        FacetGroups groups;
        if (!GroupFacets(picks.GetPicks(), groups))
            return false;
        // The groups hold their own copies of the positions, so the picks can go before the
        // triangles they refer to.
        picks.ResetPick();
        // all_of stops at the first model that fails and leaves the later groups untried.
        return std::all_of(groups.begin(), groups.end(),
                           [](const auto& group) { return group.first->DeleteTriangles(group.second); });
    });
}
