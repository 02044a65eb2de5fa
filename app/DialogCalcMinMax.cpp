/*
 * Computes one axis-aligned box around all picks and shows it twice, as text and as overlay lines
 * with their lengths. OnOK folds the box of each pick into a running minimum and maximum. Only
 * when the whole list has gone through does it reset the picks, set the text and call DrawBox.
 * DrawBox empties the shared temporary object list before filling it, so an earlier drawing does
 * not mix with the new one.
 */
#include "DialogCalcMinMax.h"

#include "MainFrame.h"
#include "PickedObjects.h"
#include "UserMessage.h"
#include "WaitCursorScope.h"
#include "scene/PrintfText.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/OGLJText.h"
#include "scene/RenderingObjectModel.h"
#include "scene/RenderingObjectToolPath.h"

#include <algorithm>
#include <cfloat>
#include <memory>

namespace {

// The box of a pick: false without one; `valid` false when the pick is not
// the whole model or tool path it claims to be.
bool PickBox(const CPickObject& pick, TQvVector3f& min, TQvVector3f& max, bool& valid)
{
    // A model is tried first, then a tool path. A false return with `valid` true therefore means a
    // whole object that has no box, which OnOK skips instead of failing.
    CRenderingObject* object = WholeModelOf(pick);
    if (!object)
        object = WholeToolPathOf(pick);
    valid = object != nullptr;
    return valid && object->GetBoundingBox(min, max);
}

void AppendPolyline(CDisplayObjectPtrArray& overlays, std::vector<TQvVector3f> points)
{
    overlays.Append(std::make_unique<CDisplayObject>(std::move(points)));
}

void AppendLabel(CDisplayObjectPtrArray& overlays, float length, const TQvVector3f& at)
{
    auto text = std::make_unique<COGLJTextWithPos>(COGLJText::DefaultFaceName(), 9.0f, 2, at);
    text->SetText(PrintfText("%9.4lf", double(length)));
    overlays.Append(std::make_unique<CDisplayObject>(std::move(text)));
}

// The report of a box: a header and the lines "MAX", "min" and "Dif",
// each ending in "\r\n".
QString BoxText(const TQvVector3f& min, const TQvVector3f& max)
{
    const TQvVector3f dif = max - min;
    return QStringLiteral("         X          Y         Z\r\n")
           + PrintfText("MAX : %9.4lf, %9.4lf, %9.4lf\r\n", double(max.x), double(max.y), double(max.z))
           + PrintfText("min : %9.4lf, %9.4lf, %9.4lf\r\n", double(min.x), double(min.y), double(min.z))
           + PrintfText("Dif : %9.4lf, %9.4lf, %9.4lf\r\n", double(dif.x), double(dif.y), double(dif.z));
}

}  // namespace

CDialogCalcMinMax::CDialogCalcMinMax(QWidget* parent)
    : CDialogCalcResult(CVesk3DManagerPickObject::PM_MINMAX, "ミニマックス", RF_REPORT, parent)
{
    resize(420, 150);
}

void CDialogCalcMinMax::OnOK()
{
    CManagerPickObject& picks = CurrentPickManager();
    if (picks.GetPicks().IsEmpty()) {
        ShowMessage(QStringLiteral("オブジェクトをピックしてください。"), this);
        return;
    }
    // Created after the check for picks, so the message above does not appear under a wait cursor.
    // Fail takes this object to put the cursor back early.
    CWaitCursorScope wait;
    // Reversed limits, so that the first box replaces them: min(FLT_MAX, 2) is 2 and max(-FLT_MAX,
    // -5) is -5. FLT_MIN would not do for the maximum, as it is a tiny positive number and would
    // hide negative coordinates.
    TQvVector3f min(FLT_MAX, FLT_MAX, FLT_MAX), max(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    bool anyBox = false;
    for (std::size_t i = 0; i < picks.GetPicks().GetSize(); ++i) {
        TQvVector3f lo, hi;
        bool valid = false;
        if (PickBox(picks.GetPicks()[i], lo, hi, valid)) {
            min = {std::min(min.x, lo.x), std::min(min.y, lo.y), std::min(min.z, lo.z)};
            max = {std::max(max.x, hi.x), std::max(max.y, hi.y), std::max(max.z, hi.z)};
            anyBox = true;
        } else if (!valid) {
            // One pick that is not a whole object discards the boxes gathered so far, so no
            // partial result is shown.
            return Fail(wait);
        }
    }
    // Only empty models picked: there is no box to show.
    if (!anyBox)
        return Fail(wait);
    picks.ResetPick();
    SetResultText(BoxText(min, max));
    DrawBox(min, max);
    CMainFrame::InvalidateActiveView();
}

void CDialogCalcMinMax::DrawBox(const TQvVector3f& min, const TQvVector3f& max)
{
    CDisplayObjectPtrArray& overlays = CManagerTemporaryObject::GetInstance()->GetList();
    overlays.RemoveAll();
    // Bottom and top rectangles, each closed by repeating its first corner: five points for four
    // edges. The four uprights that follow bring the total to twelve edges in six polylines.
    for (const float z : {min.z, max.z})
        AppendPolyline(overlays, {{min.x, min.y, z}, {max.x, min.y, z}, {max.x, max.y, z}, {min.x, max.y, z},
                                  {min.x, min.y, z}});
    for (const auto& [x, y] : {std::pair{min.x, min.y}, {min.x, max.y}, {max.x, min.y}, {max.x, max.y}})
        AppendPolyline(overlays, {{x, y, min.z}, {x, y, max.z}});

    const TQvVector3f dif = max - min;
    const float midX = (max.x + min.x) * 0.5f, midY = (max.y + min.y) * 0.5f, midZ = (max.z + min.z) * 0.5f;
    // Each extent is written at the midpoint of the four edges parallel to its axis: a box from x
    // = 2 to x = 6 gets the label 4.0000 at x = 4 on four edges.
    for (const auto& [y, z] : {std::pair{min.y, min.z}, {max.y, min.z}, {min.y, max.z}, {max.y, max.z}})
        AppendLabel(overlays, dif.x, {midX, y, z});
    for (const auto& [x, z] : {std::pair{min.x, min.z}, {max.x, min.z}, {min.x, max.z}, {max.x, max.z}})
        AppendLabel(overlays, dif.y, {x, midY, z});
    for (const auto& [x, y] : {std::pair{min.x, min.y}, {max.x, min.y}, {min.x, max.y}, {max.x, max.y}})
        AppendLabel(overlays, dif.z, {x, y, midZ});
}
