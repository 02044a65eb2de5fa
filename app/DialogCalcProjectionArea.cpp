/*
 * Measures the area the picked models cover on the XY plane. CollectOutlines traces each model and
 * widens a common height range, MergePolygons unites the traced polygons, and their summed areas
 * become the result text. DrawOutlines then shows the same united polygons that were measured. The
 * grid settings are read from the view during each run, so a change to them counts from the next
 * computation.
 */
#include "DialogCalcProjectionArea.h"

#include "MainFrame.h"
#include "PickedObjects.h"
#include "UserMessage.h"
#include "Vesk3DView.h"
#include "WaitCursorScope.h"
#include "core/Geometry.h"
#include "core/PolygonUnion.h"
#include "core/ProjectedOutline.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PrintfText.h"
#include "scene/RenderingObjectModel.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <algorithm>
#include <cfloat>
#include <memory>
#include <new>

namespace {

void AppendRing(CDisplayObjectPtrArray& overlays, const Ring& ring, float z)
{
    // points.front() below needs at least one point.
    if (ring.empty())
        return;
    std::vector<TQvVector3f> points;
    points.reserve(ring.size() + 1);
    for (const Point2f& p : ring)
        points.emplace_back(p.x, p.y, z);
    // The first point again closes the line: a ring of 4 points is drawn with 5, hence the extra
    // one in the reserve.
    points.push_back(points.front());
    overlays.Append(std::make_unique<CDisplayObject>(std::move(points)));
}

}  // namespace

CDialogCalcProjectionArea::CDialogCalcProjectionArea(CVesk3DView& view, QWidget* parent)
    : CDialogCalcResult(CVesk3DManagerPickObject::PM_PROJECTIONAREA, "投影面積", RF_LINE, parent), m_view(view)
{
}

void CDialogCalcProjectionArea::OnOK()
{
    CManagerPickObject& picks = CurrentPickManager();
    if (picks.GetPicks().IsEmpty()) {
        ShowMessage(QStringLiteral("モデルをピックしてください。"), this);
        return;
    }
    CWaitCursorScope wait;
    // The raster and the union can ask for more memory than there is: that
    // is a failed computation, not the end of the program.
    try {
        std::vector<PolygonWithHoles> outlines, united;
        float zmin = FLT_MAX, zmax = -FLT_MAX;
        // Has to come before ResetPick, because it reads the pick list.
        if (!CollectOutlines(outlines, zmin, zmax))
            return Fail(wait);
        picks.ResetPick();
        if (!MergePolygons(outlines, united))
            return Fail(wait);
        float area = 0.0f;
        for (const PolygonWithHoles& polygon : united)
            area += PolygonWithHolesArea(polygon);
        SetResultText(PrintfText("%9.4lf", double(area)));
        // Models standing from z = 0 to z = 50 get their outline at z = -5.
        DrawOutlines(united, static_cast<float>(zmin - (zmax - zmin) * 0.1));
    } catch (const std::bad_alloc&) {
        // DrawOutlines adds ring by ring, so memory may run out with half the outline in the list;
        // clearing it keeps a partial drawing off the screen.
        CManagerTemporaryObject::GetInstance()->GetList().RemoveAll();
        return Fail(wait);
    }
    CMainFrame::InvalidateActiveView();
}

bool CDialogCalcProjectionArea::CollectOutlines(std::vector<PolygonWithHoles>& outlines, float& zmin,
                                                float& zmax) const
{
    const CPickObjectPtrArray& picks = CurrentPickManager().GetPicks();
    for (std::size_t i = 0; i < picks.GetSize(); ++i) {
        CRenderingObjectModel* model = WholeModelOf(picks[i]);
        // Returning here can leave `outlines` partly filled; the caller drops it on false.
        if (!model)
            return false;
        // An empty model has no box: it adds no height (and no outline).
        TQvVector3f min, max;
        if (model->GetBoundingBox(min, max)) {
            zmin = std::min(zmin, min.z);
            zmax = std::max(zmax, max.z);
        }
        std::vector<PolygonWithHoles> outline;
        // The raster is set either by a grid pitch or by a division count, as the view says. A
        // single model that cannot be traced ends the whole computation, since the sum would lack
        // its share.
        const bool traced = m_view.CalcProjectionTerritorySpecifiedGridSize
                                ? model->CalcProjectedOutline(m_view.CalcProjectionTerritoryGridSize, outline)
                                : TraceProjectedOutlineByCount(model->GetModel(),
                                                               m_view.CalcProjectionTerritoryDivisionCount, outline);
        if (!traced)
            return false;
        // Moves the rings instead of copying them; `outline` is not read again before it goes out
        // of scope.
        outlines.insert(outlines.end(), std::make_move_iterator(outline.begin()),
                        std::make_move_iterator(outline.end()));
    }
    return true;
}

void CDialogCalcProjectionArea::DrawOutlines(const std::vector<PolygonWithHoles>& outlines, float z)
{
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    overlays.RemoveAll();
    for (const PolygonWithHoles& polygon : outlines) {
        AppendRing(overlays, polygon.Outer, z);
        for (const Ring& hole : polygon.Holes)
            AppendRing(overlays, hole, z);
    }
}
