/*
 * Ties the active tool's pick mode to what may be picked and what happens afterwards. A mode
 * change goes through ResetPick, which looks up the mode's row in a constant table and hands it to
 * SetPickFilter. Each toggled pick goes through the base class, and RunReport then picks the
 * handler for the current mode. The mode has to be stored before the reset, because both steps
 * read it from m_pickMode.
 */
#include "scene/Vesk3DManagerPickObject.h"

#include "scene/ManagerTemporaryObject.h"
#include "scene/RenderingObject.h"

namespace {

// The pick filter a mode derives: filter, maximum, show pickable kinds, take
// nearest. A point-rule row picks points (or, with "要素上任意点ピック" on,
// any element with its exact point).
struct ModeFilter {
    int mode;
    int filter;
    // A limit of 0 means the list never counts as full, so picks keep accumulating.
    int maximum;
    std::uint8_t show;
    std::uint8_t nearest;
};

constexpr ModeFilter PointRule(int mode, int maximum)
{
    return {mode, PEK_POINT, maximum, 1, 0};
}

using M = CVesk3DManagerPickObject;
// ResetPick takes the first row whose mode matches, so a mode should appear once; a mode without a
// row gets no SetPickFilter call. PointRule(M::PM_MEASURE_DISTANCE, 2) expands to {22, PEK_POINT,
// 2, 1, 0}.
constexpr ModeFilter kModeFilters[] = {
    {M::PM_NONE, 0, 0, 0, 0},
    {M::PM_SELECT, 7, 1, 0, 1},
    {M::PM_EXPORT, 0x1000, 1, 0, 0},
    PointRule(M::PM_ROTATIONCENTER, 1),
    PointRule(M::PM_RENDERINGCENTER, 1),
    {M::PM_TRANSLATE, 0x1000, 1, 0, 0},
    {M::PM_ROTATE, 0x1000, 1, 0, 0},
    {M::PM_ENLARGE, 0x1000, 1, 0, 0},
    {M::PM_DELETEFACET, 4, 0, 0, 0},
    {M::PM_AVERAGEVERTEXNORMAL, 0x1000, 1, 0, 0},
    PointRule(M::PM_MEASURE_COORDINATE, 1),
    PointRule(M::PM_MEASURE_DISTANCE, 2),
    PointRule(M::PM_MEASURE_POINTFACE, 2),
    PointRule(M::PM_MEASURE_ANGLE3POINTS, 3),
    {M::PM_MEASURE_ANGLE2FACES, 4, 2, 1, 0},
    PointRule(M::PM_MEASURE_CIRCLE, 3),
    PointRule(M::PM_MEASURE_PLANE, 3),
    PointRule(M::PM_ELEMENT_POINT, 1),
    {M::PM_ELEMENT_LINE, 2, 1, 1, 0},
    {M::PM_ELEMENT_FACE, 4, 1, 1, 0},
    {M::PM_ELEMENT_OBJECT, 0xE00, 1, 0, 0},
    {M::PM_MINMAX, 0x1800, 0, 0, 0},
    {M::PM_VOLUME, 0x1000, 1, 0, 0},
    {M::PM_PROJECTIONAREA, 0x1000, 0, 0, 0},
    {M::PM_ISSOLID, 0x1000, 1, 0, 0},
    PointRule(M::PM_CROSSSECTION, 1),
    PointRule(M::PM_TOOLMODEL, 1),
};

}  // namespace

CVesk3DManagerPickObject::CVesk3DManagerPickObject() = default;

CVesk3DManagerPickObject::~CVesk3DManagerPickObject() = default;

CVesk3DManagerPickObject* CVesk3DManagerPickObject::GetInstance()
{
    // The cast gives null both when no manager is live and when the live one is of another class.
    return dynamic_cast<CVesk3DManagerPickObject*>(CManagerPickObject::GetInstance());
}

int CVesk3DManagerPickObject::SetPickMode(int mode)
{
    const int previous = m_pickMode;
    // Setting the current mode again keeps the picks made so far.
    if (mode != m_pickMode) {
        m_pickMode = mode;
        ResetPick();
    }
    return previous;
}

void CVesk3DManagerPickObject::TogglePickObject(std::unique_ptr<CPickObject> pick)
{
    if (!pick)
        return;
    // FindEquivalentPick returns an index, and one below the size means a match. This is settled
    // before the full check so that re-picking an element in a full list removes just that pick.
    // With a limit of 2, a third different pick empties the list and its overlays first and ends
    // up as the only entry.
    const bool unpick = m_picks.FindEquivalentPick(*pick) < m_picks.GetSize();
    if (!unpick && m_maxPicks != 0 && m_picks.GetSize() >= static_cast<std::size_t>(m_maxPicks)) {
        m_picks.RemoveAll();
        if (CManagerTemporaryObject* overlays = CManagerTemporaryObject::GetInstance())
            overlays->GetList().RemoveAll();
    }
    CManagerPickObject::TogglePickObject(std::move(pick));
    // The report runs after the list has changed, and after an un-pick too, so it sees the new
    // count.
    RunReport();
}

void CVesk3DManagerPickObject::RunReport()
{
    // Modes without a case, such as PM_DELETEFACET, collect picks without any report.
    switch (m_pickMode) {
    case PM_SELECT: SelectPickedObject(); break;
    case PM_MEASURE_COORDINATE: ReportCoordinate(); break;
    case PM_MEASURE_DISTANCE: ReportDistance(); break;
    case PM_MEASURE_POINTFACE: ReportPointFaceDistance(); break;
    case PM_MEASURE_ANGLE3POINTS: ReportAngle3Points(); break;
    case PM_MEASURE_ANGLE2FACES: ReportAngle2Faces(); break;
    case PM_MEASURE_CIRCLE: ReportCircle3Points(); break;
    case PM_MEASURE_PLANE: ReportPlane3Points(); break;
    case PM_ELEMENT_POINT: ReportVertexProperty(); break;
    case PM_ELEMENT_LINE: ReportNcElementProperty(); break;
    case PM_ELEMENT_FACE: ReportTriangleProperty(); break;
    case PM_ELEMENT_OBJECT: ReportObjectProperty(); break;
    case PM_CROSSSECTION:
        if (CrossSectionPickHook)
            CrossSectionPickHook();
        break;
    case PM_TOOLMODEL: PlaceToolModel(); break;
    default: break;
    }
}

void CVesk3DManagerPickObject::HideDecisionDialog()
{
    // Calling an empty std::function throws, hence the test.
    if (HideDecisionDialogHook)
        HideDecisionDialogHook();
}

void CVesk3DManagerPickObject::ResetPick()
{
    HideDecisionDialog();
    CManagerPickObject::ResetPick();
    for (const ModeFilter& row : kModeFilters)
        if (row.mode == m_pickMode) {
            SetPickFilter(row.filter, row.maximum, row.show, row.nearest);
            return;
        }
}

void CVesk3DManagerPickObject::RemoveCandidatePick(CRenderingObject*)
{
    // Without a candidate the dialog is left alone and the hook is not called.
    if (!m_candidatePick)
        return;
    m_candidatePick.reset();
    HideDecisionDialog();
}
