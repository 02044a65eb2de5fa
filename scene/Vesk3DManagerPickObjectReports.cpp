// The pick manager's reports: what each pick mode makes of the pick list
// after every change. Texts join their lines with "\r\n", end without a line
// break and print numbers with "%9.4lf" in the C locale.
#include "scene/Vesk3DManagerPickObject.h"

#include "PrintfText.h"
#include "core/Geometry.h"
#include "core/QvNcCodeArc.h"
#include "scene/CircleFrom3Points.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PickTriangle.h"
#include "scene/RenderingObject.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"

#include <algorithm>
#include <cmath>

namespace {

using Sink = CPickReportSink;

constexpr double kPi = 3.141592653589793;

const char* const kHeader = "座標値 :     x         y         z";
const char* const kRule = "--------------------------------------";
// Each label fills nine columns where a full-width character takes two: three characters make six,
// and " : " adds three. Labels of this width keep the numbers of different lines under one
// another.
const char* const kPointLabels[3] = {"１点目 : ", "２点目 : ", "３点目 : "};

QString Coordinates(const char* label, double x, double y, double z)
{
    return QString::fromUtf8(label) + PrintfText("%9.4lf %9.4lf %9.4lf", x, y, z);
}

QString Coordinates(const char* label, const TQvVector3f& p) { return Coordinates(label, p.x, p.y, p.z); }

QString Value(const char* format, double value) { return PrintfText(format, value); }

// One line per point, labelled "１点目" to "３点目".
void AppendPoints(QStringList& lines, const TQvVector3f* points, std::size_t count)
{
    // The labels bound the count: more than three points would read past the end of kPointLabels.
    for (std::size_t i = 0; i < count; ++i)
        lines << Coordinates(kPointLabels[i], points[i]);
}

CDisplayObjectPtrArray* Overlays()
{
    // Null when there is no manager instance; both users below then do nothing.
    CManagerTemporaryObject* manager = CManagerTemporaryObject::GetInstance();
    return manager ? &manager->GetList() : nullptr;
}

void ClearOverlays()
{
    if (CDisplayObjectPtrArray* overlays = Overlays())
        overlays->RemoveAll();
}

// The report's own overlays replace all others.
void ReplaceOverlays(std::vector<std::unique_ptr<CDisplayObject>> items)
{
    // The items are held by value, so without an overlay list they are simply destroyed on return.
    CDisplayObjectPtrArray* overlays = Overlays();
    if (!overlays)
        return;
    overlays->RemoveAll();
    for (std::unique_ptr<CDisplayObject>& item : items)
        overlays->Append(std::move(item));
}

void ReplaceOverlays(std::unique_ptr<CDisplayObject> item)
{
    // Built with push_back because a unique_ptr can't be moved out of an initializer list, whose
    // elements are const.
    std::vector<std::unique_ptr<CDisplayObject>> items;
    items.push_back(std::move(item));
    ReplaceOverlays(std::move(items));
}

// The angle in degrees (0 to 180) between a and b; false when either is
// the zero vector.
bool AngleBetween(const Point3d& a, const Point3d& b, double& degrees)
{
    const double aa = Dot(a, a);
    const double bb = Dot(b, b);
    if (aa == 0.0 || bb == 0.0)
        return false;
    // The product is the divisor below, so it gets its own zero test although both squares were
    // nonzero.
    const double lengths = SafeSqrt(aa) * SafeSqrt(bb);
    if (lengths == 0.0)
        return false;
    // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos gives NaN;
    // the clamp prevents that. For (1, 0, 0) and (0, 2, 0) the cosine is 0 and the result 90.
    degrees = std::acos(std::clamp(Dot(a, b) / lengths, -1.0, 1.0)) * 180.0 / kPi;
    return true;
}

bool IsFacePick(const CPickObject& pick)
{
    // The count is tested first, since names[2] means something only when the hit has at least
    // three names.
    return pick.GetInformation().nameCount > 2 && pick.GetInformation().names[2] == PEK_FACE;
}

bool GetTriangle(const CPickObject& pick, PickTriangle& triangle)
{
    // Cleared first, so that a pick without an object leaves no corners of an earlier triangle
    // behind.
    triangle.Clear();
    return pick.GetRenderingObject() && pick.GetRenderingObject()->GetPickTriangle(pick.GetInformation(), triangle.points);
}

// The distance from the centre to the end point in the arc's plane.
float EndRadius(const CQvNcCodeArc& arc)
{
    // Starts with the XY plane, which also holds when none of the three flags is set; NCM_G17 wins
    // over the others. With NCM_G18 and a difference of (3, 7, 4), v becomes 4 and the radius is
    // 5: the 7 along Y lies outside the plane and doesn't count.
    const TQvVector3f d = arc.EndPoint - arc.Center;
    double u = d.x;
    double v = d.y;
    if (!(arc.ModalFlags & NCM_G17)) {
        if (arc.ModalFlags & NCM_G18)
            v = d.z;
        else if (arc.ModalFlags & NCM_G19)
            u = d.z;
    }
    return static_cast<float>(SafeSqrt(u * u + v * v));
}

}  // namespace

bool CVesk3DManagerPickObject::BeginReport(ReportDialog dialog, std::size_t needed)
{
    // With the dialog closed nothing is touched, neither its text nor the overlays. With it open,
    // a wrong number of picks blanks both, and the right number returns true and leaves both for
    // the caller to replace. A caller that gives up after true therefore leaves the former text
    // and overlays standing.
    if (!m_reportSink || !m_reportSink->IsReportDialogOpen(dialog))
        return false;
    if (m_picks.GetSize() == needed)
        return true;
    ClearOverlays();
    m_reportSink->SetReportText(dialog, QString());
    return false;
}

void CVesk3DManagerPickObject::WriteReport(ReportDialog dialog, const QStringList& lines)
{
    // Uses the sink without a test: call it only after BeginReport has returned true, which proves
    // the sink is there.
    m_reportSink->SetReportText(dialog, lines.join(QStringLiteral("\r\n")));
}

bool CVesk3DManagerPickObject::GetPickPoint(std::size_t i, TQvVector3f& point) const
{
    // The index isn't checked here; callers first make sure that the list holds more than i picks.
    return m_picks[i].GetPoint(point);
}

bool CVesk3DManagerPickObject::GetPickPoints(TQvVector3f* points, std::size_t count) const
{
    // Stops at the first pick without a point. Entries before it are already written, so the array
    // is usable only when the result is true.
    for (std::size_t i = 0; i < count; ++i)
        if (!GetPickPoint(i, points[i]))
            return false;
    return true;
}

void CVesk3DManagerPickObject::ReportCoordinate() { ReportPointCoordinates(Sink::RD_MEASURE); }

void CVesk3DManagerPickObject::ReportVertexProperty() { ReportPointCoordinates(Sink::RD_ELEMENTPROPERTY); }

void CVesk3DManagerPickObject::ReportPointCoordinates(ReportDialog dialog)
{
    // The order of the tests matters: BeginReport proves that there is exactly one pick before
    // pick 0 is read. The blank label is as wide as the point labels, which puts the numbers under
    // the header.
    TQvVector3f p;
    if (!BeginReport(dialog, 1) || !GetPickPoint(0, p))
        return;
    WriteReport(dialog, {QString::fromUtf8(kHeader), Coordinates("         ", p)});
}

void CVesk3DManagerPickObject::ReportDistance()
{
    TQvVector3f p[2];
    if (!BeginReport(Sink::RD_MEASURE, 2) || !GetPickPoints(p, 2))
        return;
    // The length doesn't depend on the order of the picks, and fabs makes the differences
    // independent of it too. From (1, 5, 0) to (4, 1, 0), d is (3, -4, 0): the report shows
    // distance 5 and differences 3, 4 and 0.
    const TQvVector3f d = p[1] - p[0];
    QStringList lines{Value(" 距離  : %9.4lf", d.Length()), QString::fromUtf8(kRule), QString::fromUtf8(kHeader)};
    AppendPoints(lines, p, 2);
    lines << Coordinates("座標差 : ", std::fabs(d.x), std::fabs(d.y), std::fabs(d.z));
    WriteReport(Sink::RD_MEASURE, lines);
    ReplaceOverlays(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{p[0], p[1]}));
}

void CVesk3DManagerPickObject::SetPointFaceFilter(bool face)
{
    // Changes just the kind that can be picked; the pick limit and the display of pickable kinds
    // are passed back as they are.
    SetPickFilter(face ? PEK_FACE : PEK_POINT, m_maxPicks, m_showPickableKinds, 0);
}

void CVesk3DManagerPickObject::ReportPointFaceDistance()
{
    // BeginReport makes the same test, but it comes too late here: the filter must not change
    // while the dialog is closed. The filter in turn has to be set before BeginReport, which
    // returns false after the first pick, exactly when the filter must switch.
    if (!m_reportSink || !m_reportSink->IsReportDialogOpen(Sink::RD_MEASURE))
        return;
    // The next pick is the kind still missing: a face after a point, a point
    // after a face or after both.
    if (m_picks.GetSize() == 1)
        SetPointFaceFilter(!IsFacePick(m_picks[0]));
    else
        SetPointFaceFilter(false);
    if (!BeginReport(Sink::RD_MEASURE, 2))
        return;
    // The first pick is the face exactly when it is a face element, as for one pick.
    const bool faceFirst = IsFacePick(m_picks[0]);
    // The two picks may come in either order: this index takes the face, and the opposite one
    // below takes the point.
    const CPickObject& facePick = m_picks[faceFirst ? 0 : 1];
    TQvVector3f p;
    PickTriangle triangle;
    if (!GetPickPoint(faceFirst ? 1 : 0, p) || !GetTriangle(facePick, triangle))
        return;
    const Point3d corners[3] = {ToPoint3d(triangle.points[0]), ToPoint3d(triangle.points[1]),
                                ToPoint3d(triangle.points[2])};
    double distance = 0;
    Point3d nearest;
    if (!GetNearestPointOnTriangle(ToPoint3d(p), corners, distance, nearest))
        return;
    QStringList lines{Value(" 距離  : %9.4lf", distance), QString::fromUtf8(kRule), QString::fromUtf8(kHeader),
                      Coordinates("　点　 : ", p), QStringLiteral("三角形")};
    AppendPoints(lines, triangle.points, 3);
    lines << Coordinates("最短点 : ", nearest.x, nearest.y, nearest.z);
    WriteReport(Sink::RD_MEASURE, lines);
    // The overlay is the measured line itself, from the picked point to the nearest point of the
    // triangle.
    ReplaceOverlays(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{p, ToVector3f(nearest)}));
}

void CVesk3DManagerPickObject::ReportAngle3Points()
{
    TQvVector3f p[3];
    if (!BeginReport(Sink::RD_MEASURE, 3) || !GetPickPoints(p, 3))
        return;
    double angle = 0;
    // The second pick is the vertex, and both vectors start there. Picks at (1, 0, 0), (0, 0, 0)
    // and (0, 1, 0) give 90. If the first or third pick coincides with the second, its vector is
    // zero and no angle is reported.
    if (!AngleBetween(ToPoint3d(p[0]) - ToPoint3d(p[1]), ToPoint3d(p[2]) - ToPoint3d(p[1]), angle))
        return;
    QStringList lines{Value(" 角度  : %9.4lf", angle), QString::fromUtf8(kRule), QString::fromUtf8(kHeader)};
    AppendPoints(lines, p, 3);
    WriteReport(Sink::RD_MEASURE, lines);
    ReplaceOverlays(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{p[0], p[1], p[2]}));
}

void CVesk3DManagerPickObject::ReportAngle2Faces()
{
    if (!BeginReport(Sink::RD_MEASURE, 2))
        return;
    PickTriangle t[2];
    if (!GetTriangle(m_picks[0], t[0]) || !GetTriangle(m_picks[1], t[1]))
        return;
    TQvVector3f n[2];
    t[0].GetNormal(n[0]);
    t[1].GetNormal(n[1]);
    double angle = 0;
    // Measures between the normals, not the opening between the faces: normals in the same
    // direction give 0 and opposite ones give 180. A zero normal ends the report here.
    if (!AngleBetween(ToPoint3d(n[0]), ToPoint3d(n[1]), angle))
        return;
    QStringList lines{Value(" 角度  : %9.4lf", angle), QString::fromUtf8(kRule), QString::fromUtf8(kHeader),
                      QStringLiteral("三角形１")};
    AppendPoints(lines, t[0].points, 3);
    lines << QStringLiteral("三角形２");
    AppendPoints(lines, t[1].points, 3);
    WriteReport(Sink::RD_MEASURE, lines);
    // This report draws nothing, but overlays left from before would not belong to its angle.
    ClearOverlays();
}

void CVesk3DManagerPickObject::ReportCircle3Points()
{
    TQvVector3f p[3];
    if (!BeginReport(Sink::RD_MEASURE, 3) || !GetPickPoints(p, 3))
        return;
    double radius = 0;
    TQvVector3f centre;
    std::vector<TQvVector3f> circle;
    if (!CircleFrom3Points(p[1], p[0], p[2], radius, centre, circle))
        return;
    QStringList lines{Value(" 半径  : %9.4lf", radius), QString::fromUtf8(kRule), QString::fromUtf8(kHeader)};
    AppendPoints(lines, p, 3);
    lines << Coordinates("中心点 : ", centre);
    WriteReport(Sink::RD_MEASURE, lines);
    std::vector<std::unique_ptr<CDisplayObject>> items;
    items.push_back(std::make_unique<CDisplayObject>(centre));
    // The circle's points are moved into the overlay, so the vector must not be read after this
    // line.
    items.push_back(std::make_unique<CDisplayObject>(std::move(circle)));
    ReplaceOverlays(std::move(items));
}

void CVesk3DManagerPickObject::ReportPlane3Points()
{
    TQvVector3f p[3];
    if (!BeginReport(Sink::RD_MEASURE, 3) || !GetPickPoints(p, 3))
        return;
    const Point3d p1 = ToPoint3d(p[0]);
    // The cross product of two successive edges is normal to the plane, and it is zero when the
    // points lie on a line or coincide. That has to be caught before the normalisation, which
    // needs a length.
    Point3d n = Cross(ToPoint3d(p[1]) - p1, ToPoint3d(p[2]) - ToPoint3d(p[1]));
    if (Dot(n, n) == 0.0)
        return;
    n = Normalized(n);
    // Since n has unit length, d is the signed distance of the plane from the origin. Picks at (0,
    // 0, 2), (1, 0, 2) and (0, 1, 2) give n = (0, 0, 1) and d = 2; picking them the other way
    // round turns the signs of all four values.
    QStringList lines{QStringLiteral("平面方程式 : a x + b y + c z = d"), Value("   a       : %9.4lf", n.x),
                      Value("   b       : %9.4lf", n.y),           Value("   c       : %9.4lf", n.z),
                      Value("   d       : %9.4lf", Dot(n, p1)),    QString::fromUtf8(kRule),
                      QString::fromUtf8(kHeader)};
    AppendPoints(lines, p, 3);
    WriteReport(Sink::RD_MEASURE, lines);
    // The first point is repeated at the end to close the triangle.
    ReplaceOverlays(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>{p[0], p[1], p[2], p[0]}));
}

void CVesk3DManagerPickObject::ReportNcElementProperty()
{
    if (!BeginReport(Sink::RD_ELEMENTPROPERTY, 1))
        return;
    const CPickObject& pick = m_picks[0];
    const CPickInformation& hit = pick.GetInformation();
    std::vector<TQvVector3f> vertices;
    // The test for an empty list protects front() and back() below, which need at least one
    // vertex.
    if (!pick.GetRenderingObject() || !pick.GetRenderingObject()->GetPickLineVertices(hit, vertices)
        || vertices.empty())
        return;
    QStringList lines{QString::fromUtf8(kHeader), Coordinates("始点　 : ", vertices.front()),
                      Coordinates("終点　 : ", vertices.back())};
    // Only tool paths have codes with feed rate and length; for other objects the report ends with
    // the start and end points.
    if (const auto* path = dynamic_cast<const CRenderingObjectToolPath*>(pick.GetRenderingObject())) {
        // A start-point pick carries the code count: no code to describe.
        if (hit.nameCount < 4 || hit.names[3] >= path->GetCodeCount())
            return;
        const std::uint32_t i = hit.names[3];
        const CQvNcCode* code = path->GetCodes()[i];
        lines << QStringLiteral("----------------------------------------")
              << Value("送り速度[mm/min] : %9.4lf", code->Feedrate)
              << Value("長さ   : %9.4lf", code->GetLength(path->GetCodes().GetPoint(i)));
        if (const auto* arc = dynamic_cast<const CQvNcCodeArc*>(code)) {
            // The arc's stored radius is printed as that of the start point, while the one of the
            // end point is computed from the centre, so a difference between them shows.
            // SweepAngle is in radians: kPi / 2 prints as 90.
            lines << Coordinates("中心   : ", arc->Center)
                  << PrintfText("半径   : %9.4lf(始点)／%9.4lf(終点)", double(arc->Radius),
                                       double(EndRadius(*arc)))
                  << Value("角度   : %9.4lf", arc->SweepAngle * 180.0 / kPi);
        }
    }
    WriteReport(Sink::RD_ELEMENTPROPERTY, lines);
}

void CVesk3DManagerPickObject::ReportTriangleProperty()
{
    PickTriangle triangle;
    if (!BeginReport(Sink::RD_ELEMENTPROPERTY, 1) || !GetTriangle(m_picks[0], triangle))
        return;
    QStringList lines{QString::fromUtf8(kHeader)};
    AppendPoints(lines, triangle.points, 3);
    WriteReport(Sink::RD_ELEMENTPROPERTY, lines);
}

void CVesk3DManagerPickObject::ReportObjectProperty()
{
    if (!BeginReport(Sink::RD_ELEMENTPROPERTY, 1) || !m_picks[0].GetRenderingObject())
        return;
    // The object supplies the finished text, so it goes to the sink as it is, without the line
    // joining of WriteReport.
    m_reportSink->SetReportText(Sink::RD_ELEMENTPROPERTY, m_picks[0].GetRenderingObject()->GetInformation());
}

void CVesk3DManagerPickObject::SelectPickedObject()
{
    // Acts on the first pick without BeginReport, so it works with no report dialog open, and has
    // to test the list and, further down, the sink itself.
    if (m_picks.IsEmpty())
        return;
    const CPickObject& pick = m_picks[0];
    CRenderingObject* object = pick.GetRenderingObject();
    if (!object)
        return;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    if (manager && manager->Tree)
        manager->Tree->SelectItem(manager->Tree->FindItem(object));
    const CPickInformation& hit = pick.GetInformation();
    const auto* path = dynamic_cast<const CRenderingObjectToolPath*>(object);
    // The start point carries the code count as its index: it has no row.
    if (m_reportSink && path && hit.nameCount >= 4 && hit.names[3] < path->GetCodeCount())
        m_reportSink->SelectCodeRow(object, hit.names[3]);
}

void CVesk3DManagerPickObject::PlaceToolModel()
{
    TQvVector3f p;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    // The list is tested before GetPickPoint, which would otherwise index an empty one.
    if (m_picks.IsEmpty() || !manager || !GetPickPoint(0, p))
        return;
    manager->GetToolModel().SetPosition(p.x, p.y, p.z);
}
