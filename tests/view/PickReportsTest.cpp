// The reports the pick manager writes after each pick: measurements with
// their overlays, element properties, the selection of the picked object and
// the tool model's place; and the circle they draw.
#include "FakeReportSink.h"
#include "core/QvNcCodeArc.h"
#include "scene/CircleFrom3Points.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/ManagerTemporaryObject.h"
#include "scene/PickObject.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"
#include "tests/scene/FakeRenderingObject.h"
#include "tests/scene/SceneFixture.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

using M = CVesk3DManagerPickObject;
constexpr auto kMeasure = CPickReportSink::RD_MEASURE;
constexpr auto kElement = CPickReportSink::RD_ELEMENTPROPERTY;
using Triangle = std::array<TQvVector3f, 3>;

const QString kHeader = QStringLiteral("座標値 :     x         y         z");
const QString kRule = QStringLiteral("--------------------------------------");
// A marker text: if it is still there after a pick, no report wrote to that dialog, which differs
// from a report that wrote an empty text.
const QString kKept = QStringLiteral("(kept)");

// A shape model whose vertices and faces are looked up by element index.
class TableObject : public CFakeRenderingObject {
public:
    // Answers for a point hit with four names whose index is in the table; otherwise it returns
    // false and leaves `point` alone. Picks from Exact use indices above 100, which the table does
    // not hold, so their place can come only from the exact point they carry.
    bool GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int, int) const override
    {
        const auto found = points.find(hit.names[3]);
        if (hit.nameCount < 4 || hit.names[2] != PEK_POINT || found == points.end())
            return false;
        point = found->second;
        return true;
    }
    // The same rule for faces: a hit of another kind or an unknown index gives false, and `out` is
    // filled only on success.
    bool GetPickTriangle(const CPickInformation& hit, TQvVector3f out[3]) const override
    {
        const auto found = faces.find(hit.names[3]);
        if (hit.nameCount < 4 || hit.names[2] != PEK_FACE || found == faces.end())
            return false;
        std::copy(found->second.begin(), found->second.end(), out);
        return true;
    }
    // The trailing line break matters: the object report is expected to pass this text on
    // unchanged.
    QString GetInformation() override { return QStringLiteral("NAME : table\r\n"); }

    std::map<std::uint32_t, TQvVector3f> points;
    std::map<std::uint32_t, Triangle> faces;
};

// How a pick of the table object is made.
struct PickRequest {
    std::uint32_t kind;     // PickElementKind
    std::uint32_t element;  // vertex or face index
    bool exact;             // carries the exact point `at`
    // Used only when `exact` is true; otherwise the place has to come from the object's table.
    TQvVector3f at;
};

PickRequest Exact(float x, float y, float z, std::uint32_t kind = PEK_POINT)
{
    // Picking the same element again un-picks it, so two picks at equal coordinates need different
    // indices to stay two picks. The first one gets 101, clear of the table's 1 and 2.
    static std::uint32_t element = 100;  // every exact pick its own element
    return {kind, ++element, true, TQvVector3f(x, y, z)};
}
// Carries no exact point, so its place must be looked up through GetPickPoint; an index missing
// from the table has no place at all.
PickRequest Vertex(std::uint32_t element) { return {PEK_POINT, element, false, {}}; }
// Both faces of the table have their first corner at the origin, so the optional exact point lies
// on either of them.
PickRequest Face(std::uint32_t element, bool exactAtFirstCorner = false)
{
    return {PEK_FACE, element, exactAtFirstCorner, TQvVector3f(0, 0, 0)};
}

// A test turns requests into picks and toggles them into m_picks, whose reports end up in m_sink
// as text and in m_overlays as drawings. Marking both before the decisive pick separates three
// outcomes: written anew, emptied, and left alone.
class PickReports : public ::testing::Test {
protected:
    PickReports()
    {
        // Vertex 1 lies above the inside of face 1: its foot is (0.25, 0.25, 0) and its distance
        // 2, the numbers the point-face test expects. The normals of the two faces run along z and
        // y, which gives the 90 degrees of the face angle.
        m_object.points = {{1, TQvVector3f(0.25f, 0.25f, 2)}, {2, TQvVector3f(1, 0, 0)}};
        // Face 1 lies in z = 0; face 2 stands on its edge along x, facing -y.
        m_object.faces = {{1, {TQvVector3f(0, 0, 0), TQvVector3f(1, 0, 0), TQvVector3f(0, 1, 0)}},
                          {2, {TQvVector3f(0, 0, 0), TQvVector3f(0, 0, 1), TQvVector3f(1, 0, 0)}}};
    }
    ~PickReports() override
    {
        // m_object is declared last and so destroyed first; the picks that refer to it have to go
        // before that.
        m_picks.ResetPick();
        // A test may have pointed this at a tree local to its body, which is gone by now, so the
        // pointer is cleared before m_manager is destroyed.
        m_manager.Tree = nullptr;
    }

    std::unique_ptr<CPickObject> MakePick(CRenderingObject* object, std::initializer_list<std::uint32_t> names)
    {
        auto pick = std::make_unique<CPickObject>();
        std::vector<std::uint32_t> list(names);
        CPickInformation info;
        info.SetHit(static_cast<std::uint32_t>(list.size()), 0, 0, list.data());
        pick->SetRenderingObject(object);
        pick->SetInformation(info);
        return pick;
    }
    // Builds a pick with four names on m_object, so it refers to one element. The exact point, if
    // asked for, is handed over to the pick.
    std::unique_ptr<CPickObject> MakePick(const PickRequest& request)
    {
        const auto id = static_cast<std::uint32_t>(m_object.GetObjectId());
        auto pick = MakePick(&m_object, {id, ROT_GEOMETRICMODEL, request.kind, request.element});
        if (request.exact)
            pick->SetExactPoint(std::make_unique<CDisplayObject>(request.at));
        return pick;
    }
    // Picks all but the last, marks the text and the overlays, then picks the
    // last: what the last pick's report wrote shows.
    void PickAll(int mode, const std::vector<PickRequest>& picks)
    {
        // Passing through PM_NONE empties the list even if the previous call used the same mode,
        // as neighbouring table rows do.
        m_picks.SetPickMode(M::PM_NONE);
        m_picks.SetPickMode(mode);
        // Written as i + 1 < size because size is unsigned and size - 1 would wrap for an empty
        // list. `picks` still needs at least one entry, as back() is called below.
        for (std::size_t i = 0; i + 1 < picks.size(); ++i)
            m_picks.TogglePickObject(MakePick(picks[i]));
        // The marks come after the mode change and the earlier picks, because those may write or
        // clear on their own; what is seen afterwards is the work of the last pick.
        MarkTextAndOverlays();
        m_picks.TogglePickObject(MakePick(picks.back()));
    }
    void MarkTextAndOverlays()
    {
        m_sink.text[kMeasure] = m_sink.text[kElement] = kKept;
        m_overlays.GetList().RemoveAll();
        // Reads back from Overlays() as one entry of kind point and size 1, which is what
        // kKeptOverlays holds.
        m_overlays.GetList().Append(std::make_unique<CDisplayObject>(TQvVector3f(9, 9, 9)));
    }
    // A text that ended in a line break would yield one extra empty entry, so the line counts
    // checked by the tests also cover the end of the text.
    QStringList Lines(CPickReportSink::ReportDialog dialog) const { return m_sink.text[dialog].split("\r\n"); }
    // The overlays as (kind, number of points).
    std::vector<std::pair<int, std::size_t>> Overlays()
    {
        std::vector<std::pair<int, std::size_t>> shown;
        for (std::size_t i = 0; i < m_overlays.GetList().GetSize(); ++i) {
            const CDisplayObject& item = m_overlays.GetList()[i];
            // An overlay without a polyline counts as one point. A closed circle counts its
            // repeated first point as well.
            shown.emplace_back(item.GetKind(), item.GetPolyline() ? item.GetPolyline()->size() : 1);
        }
        return shown;
    }
    // The mark of MarkTextAndOverlays is still the only overlay.
    bool OverlaysKept() { return Overlays() == std::vector<std::pair<int, std::size_t>>{{CDisplayObject::DOK_POINT, 1}}; }

    // Built in the start-up order, destroyed in reverse.
    M m_picks;
    CManagerRenderingObject m_manager;
    CManagerTemporaryObject m_overlays;
    CFakeReportSink m_sink{m_picks};
    TableObject m_object;
};

using Overlay = std::vector<std::pair<int, std::size_t>>;
constexpr int kPoint = CDisplayObject::DOK_POINT;
constexpr int kPolyline = CDisplayObject::DOK_POLYLINE;
const Overlay kKeptOverlays = {{kPoint, 1}};

}  // namespace

TEST_F(PickReports, MeasurementsWriteTheirTextAndOverlays)
{
    // The degenerate rows have no result: a first point on the second leaves a ray of no length,
    // and collinear or equal points define neither circle nor plane. Those keep both text and
    // overlays. Three points in a row are still a valid angle: seen from the second point the
    // others lie in opposite directions, hence 180 degrees.
    const struct {
        const char* name;
        int mode;
        std::vector<PickRequest> picks;
        // Numbers normally fill ten columns, as in "    5.0000". The coordinate row uses
        // 10000.0000, which is ten characters long by itself and must still be set off by a blank,
        // so that line grows by one column.
        QStringList lines;  // lines expected at the given positions, empty: text kept
        // Runs parallel to `lines`: at[i] is the position in the report of lines[i], so the two
        // need equal length. Rows may leave out lines; the face angle checks four of them, up to
        // position 10.
        std::vector<int> at;
        Overlay overlays;   // kKeptOverlays: those before the last pick stay
    } cases[] = {
        {"distance", M::PM_MEASURE_DISTANCE, {Exact(0, 0, 0), Exact(3, 4, 0)},
         {QStringLiteral(" 距離  :    5.0000"), kRule, kHeader,
          QStringLiteral("１点目 :    0.0000    0.0000    0.0000"),
          QStringLiteral("２点目 :    3.0000    4.0000    0.0000"),
          QStringLiteral("座標差 :    3.0000    4.0000    0.0000")},
         {0, 1, 2, 3, 4, 5}, {{kPolyline, 2}}},
        {"coordinate", M::PM_MEASURE_COORDINATE, {Exact(1.5f, -2, 1e4f)},
         {kHeader, QStringLiteral("            1.5000   -2.0000 10000.0000")}, {0, 1}, kKeptOverlays},
        {"angle of collinear points", M::PM_MEASURE_ANGLE3POINTS, {Exact(0, 0, 0), Exact(1, 0, 0), Exact(2, 0, 0)},
         {QStringLiteral(" 角度  :  180.0000"), QStringLiteral("３点目 :    2.0000    0.0000    0.0000")},
         {0, 5}, {{kPolyline, 3}}},
        {"angle with the first point on the second", M::PM_MEASURE_ANGLE3POINTS,
         {Exact(1, 1, 0), Exact(1, 1, 0), Exact(2, 0, 0)}, {}, {}, kKeptOverlays},
        {"angle of two faces", M::PM_MEASURE_ANGLE2FACES, {Face(1), Face(2)},
         {QStringLiteral(" 角度  :   90.0000"), QStringLiteral("三角形１"), QStringLiteral("三角形２"),
          QStringLiteral("３点目 :    1.0000    0.0000    0.0000")},
         {0, 3, 7, 10}, {}},  // all overlays go, none come
        {"circle", M::PM_MEASURE_CIRCLE, {Exact(1, 0, 0), Exact(0, 1, 0), Exact(-1, 0, 0)},
         {QStringLiteral(" 半径  :    1.0000")}, {0}, {{kPoint, 1}, {kPolyline, 72}}},
        {"circle of collinear points", M::PM_MEASURE_CIRCLE, {Exact(0, 0, 0), Exact(1, 1, 1), Exact(2, 2, 2)},
         {}, {}, kKeptOverlays},
        {"circle of two equal points", M::PM_MEASURE_CIRCLE, {Exact(1, 0, 0), Exact(1, 0, 0), Exact(0, 1, 0)},
         {}, {}, kKeptOverlays},
        {"plane", M::PM_MEASURE_PLANE, {Exact(0, 0, 0), Exact(1, 0, 0), Exact(0, 1, 0)},
         {QStringLiteral("平面方程式 : a x + b y + c z = d"), QStringLiteral("   a       :    0.0000"),
          QStringLiteral("   c       :    1.0000"), QStringLiteral("   d       :    0.0000")},
         {0, 1, 3, 4}, {{kPolyline, 4}}},
        {"plane of collinear points", M::PM_MEASURE_PLANE, {Exact(0, 0, 0), Exact(1, 0, 0), Exact(3, 0, 0)},
         {}, {}, kKeptOverlays},
    };
    for (const auto& c : cases) {
        PickAll(c.mode, c.picks);
        // An empty list means the marker must survive; a report that wrote an empty text would
        // fail here.
        if (c.lines.isEmpty()) {
            EXPECT_EQ(m_sink.text[kMeasure], kKept) << c.name;
        } else {
            const QStringList lines = Lines(kMeasure);
            EXPECT_FALSE(m_sink.text[kMeasure].endsWith(QStringLiteral("\r\n"))) << c.name;
            // value() gives an empty string past the end, so a report that is too short fails the
            // comparison instead of indexing out of range.
            for (qsizetype i = 0; i < c.lines.size(); ++i)
                EXPECT_EQ(lines.value(c.at[static_cast<std::size_t>(i)]), c.lines[i]) << c.name << " line " << i;
        }
        // A face angle expects an empty list, since the report clears the overlays and adds none,
        // while a failed calculation expects the marker. A circle adds its centre and a polyline
        // of 72 points, the count the tessellation test below expects for radius 1.
        EXPECT_EQ(Overlays(), c.overlays) << c.name;
    }
}

TEST_F(PickReports, AWrongNumberOfPicksEmptiesTextAndOverlays)
{
    // The third pick of a distance clears the list and becomes its only pick.
    PickAll(M::PM_MEASURE_DISTANCE, {Exact(0, 0, 0), Exact(3, 4, 0)});
    // The second pick has already written its distance, so the marks are set again; that the text
    // and overlays end up empty is then due to the third pick.
    MarkTextAndOverlays();
    m_picks.TogglePickObject(MakePick(Exact(1, 1, 1)));
    EXPECT_EQ(m_picks.GetPicks().GetSize(), 1u);
    // One pick is too few for a distance, and the report clears the old result. This differs from
    // a full set of picks without a result, where the old text stays.
    EXPECT_TRUE(m_sink.text[kMeasure].isEmpty());
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(PickReports, AClosedDialogGetsNothing)
{
    m_sink.open[kMeasure] = false;
    PickAll(M::PM_MEASURE_DISTANCE, {Exact(0, 0, 0), Exact(3, 4, 0)});
    // Covers both picks, as the log is not cleared between them, so a closed dialog does not even
    // receive an empty text.
    EXPECT_TRUE(m_sink.writes.empty());
    EXPECT_TRUE(OverlaysKept());
}

TEST_F(PickReports, PointFaceDistanceTakesThePointAndTheFaceInEitherOrder)
{
    // The point is listed before the triangle whichever was picked first. The last line is the
    // foot of the perpendicular: (0.25, 0.25, 2) dropped onto z = 0 gives (0.25, 0.25, 0), at
    // distance 2.
    const QStringList expected = {QStringLiteral(" 距離  :    2.0000"),
                                  kRule,
                                  kHeader,
                                  QStringLiteral("　点　 :    0.2500    0.2500    2.0000"),
                                  QStringLiteral("三角形"),
                                  QStringLiteral("１点目 :    0.0000    0.0000    0.0000"),
                                  QStringLiteral("２点目 :    1.0000    0.0000    0.0000"),
                                  QStringLiteral("３点目 :    0.0000    1.0000    0.0000"),
                                  QStringLiteral("最短点 :    0.2500    0.2500    0.0000")};
    const struct {
        const char* name;
        std::uint8_t pointOnElement;
        PickRequest first, second;
        // After one pick the filter narrows to what is still needed: a face after a point, a point
        // after a face. With points on elements allowed any element can supply the point, so a
        // face picked first leaves the filter at 7.
        int filterAfterFirst;
    } cases[] = {
        {"vertex then face", 0, Vertex(1), Face(1), PEK_FACE},
        {"face then vertex", 0, Face(1), Vertex(1), PEK_POINT},
        // With "要素上任意点ピック" on every pick carries its exact point: the
        // face is still the face, the vertex still the point.
        {"face then vertex, points on elements", 1, Face(1, true), Exact(0.25f, 0.25f, 2), 7},
        {"vertex then face, points on elements", 1, Exact(0.25f, 0.25f, 2), Face(1, true), PEK_FACE},
    };
    for (const auto& c : cases) {
        // Set before the mode, because the filter is derived from the flag when the mode is set.
        m_picks.EnablePickPointOnElement = c.pointOnElement;
        m_picks.SetPickMode(M::PM_NONE);
        m_picks.SetPickMode(M::PM_MEASURE_POINTFACE);
        m_picks.TogglePickObject(MakePick(c.first));
        // Has to be checked between the two picks, as the second one changes the filter again.
        EXPECT_EQ(m_picks.GetPickFilter(), c.filterAfterFirst) << c.name;
        m_picks.TogglePickObject(MakePick(c.second));
        EXPECT_EQ(Lines(kMeasure), expected) << c.name;
        EXPECT_EQ(Overlays(), (Overlay{{kPolyline, 2}})) << c.name;
        // Once both are picked the filter no longer depends on their order, only on the flag.
        EXPECT_EQ(m_picks.GetPickFilter(), c.pointOnElement ? 7 : PEK_POINT) << c.name;
    }
}

TEST_F(PickReports, ElementPropertiesOfPointsFacesAndObjects)
{
    PickAll(M::PM_ELEMENT_POINT, {Vertex(2)});
    EXPECT_EQ(Lines(kElement), (QStringList{kHeader, QStringLiteral("            1.0000    0.0000    0.0000")}));
    PickAll(M::PM_ELEMENT_FACE, {Face(1)});
    // Position 3 because the header comes first and the corners follow it.
    EXPECT_EQ(Lines(kElement).value(3), QStringLiteral("３点目 :    0.0000    1.0000    0.0000"));
    // Element properties have no drawing of their own, so the overlays of an earlier measurement
    // must stay.
    EXPECT_TRUE(OverlaysKept());
    const auto id = static_cast<std::uint32_t>(m_object.GetObjectId());
    m_picks.SetPickMode(M::PM_ELEMENT_OBJECT);
    // Two names mean the whole object, so the text comes from its GetInformation, trailing line
    // break included.
    m_picks.TogglePickObject(MakePick(&m_object, {id, ROT_GEOMETRICMODEL}));
    EXPECT_EQ(m_sink.text[kElement], QStringLiteral("NAME : table\r\n"));
}

TEST_F(PickReports, NcElementPropertiesOfLinesArcsAndAxes)
{
    auto* path = new CRenderingObjectToolPath(*m_manager.GetToolPathDefault());
    path->SetMachiningStartPoint(TQvVector3f(0, 0, 0));
    // Code 0 is a line of length 10 at feed 250. Code 1 is a quarter circle from (10, 0, 0) about
    // (10, 10, 0), so its radius is 10 and its length 10 * pi / 2 = 15.7080.
    NcProgramBuilder(path->GetCodes()).Line(NCM_G01, TQvVector3f(10, 0, 0), 250).QuarterArc(TQvVector3f(10, 10, 0));
    path->ResetCodeRange();
    CTreeCtrlRenderingObject tree;
    tree.InsertObject(path, nullptr);
    const auto id = static_cast<std::uint32_t>(path->GetObjectId());
    // Resets the mode so that each pick starts with an empty list, then sets the marks, so the
    // checks after a call concern that one code. The fourth name is the index of the code.
    const auto pickCode = [&](std::uint32_t code) {
        m_picks.SetPickMode(M::PM_NONE);
        m_picks.SetPickMode(M::PM_ELEMENT_LINE);
        MarkTextAndOverlays();
        m_picks.TogglePickObject(MakePick(path, {id, ROT_TOOLPATH, PEK_LINE, code, 0}));
    };

    pickCode(0);
    EXPECT_EQ(Lines(kElement), (QStringList{kHeader, QStringLiteral("始点　 :    0.0000    0.0000    0.0000"),
                                            QStringLiteral("終点　 :   10.0000    0.0000    0.0000"),
                                            QStringLiteral("----------------------------------------"),
                                            QStringLiteral("送り速度[mm/min] :  250.0000"),
                                            QStringLiteral("長さ   :   10.0000")}));
    EXPECT_TRUE(OverlaysKept());

    pickCode(1);
    const QStringList arc = Lines(kElement);
    // The six lines a straight line has, followed by three for the arc: centre, radius at the
    // start and at the end, and angle. The length therefore stays at position 5.
    ASSERT_EQ(arc.size(), 9);
    EXPECT_EQ(arc[5], QStringLiteral("長さ   :   15.7080"));
    EXPECT_EQ(arc[6], QStringLiteral("中心   :   10.0000   10.0000    0.0000"));
    EXPECT_EQ(arc[7], QStringLiteral("半径   :   10.0000(始点)／  10.0000(終点)"));
    EXPECT_EQ(arc[8], QStringLiteral("角度   :   90.0000"));

    // The start point's index is the code count: no code, nothing changes.
    pickCode(2);
    EXPECT_EQ(m_sink.text[kElement], kKept);
    EXPECT_TRUE(OverlaysKept());

    m_picks.SetPickMode(M::PM_NONE);
    m_picks.SetPickMode(M::PM_ELEMENT_LINE);
    m_picks.TogglePickObject(MakePick(m_manager.GetMainAxis(), {0, ROT_AXIS, PEK_LINE, 1}));
    const QStringList axis = Lines(kElement);
    // An axis is no tool path code, so its report stops after the two end points, without feed or
    // length.
    ASSERT_EQ(axis.size(), 3);
    EXPECT_EQ(axis[1], QStringLiteral("始点　 :    0.0000    0.0000    0.0000"));
    // The local tree is destroyed at the end of this body, before the fixture's destructor runs,
    // so the picks are dropped here first.
    m_picks.ResetPick();
}

TEST_F(PickReports, SelectionSelectsTheTreeItemAndTheCodeRowOfAnExistingCode)
{
    auto* path = new CRenderingObjectToolPath(*m_manager.GetToolPathDefault());
    NcProgramBuilder(path->GetCodes()).Line(NCM_G01, TQvVector3f(10, 0, 0)).Line(NCM_G00, TQvVector3f(0, 0, 0));
    path->ResetCodeRange();
    CTreeCtrlRenderingObject tree;
    m_manager.Tree = &tree;
    // This item comes first so that the check cannot pass by selecting just the first or the only
    // item of the tree.
    tree.InsertObject(new CFakeRenderingObject, nullptr);
    QTreeWidgetItem* item = tree.InsertObject(path, nullptr);
    const auto id = static_cast<std::uint32_t>(path->GetObjectId());
    m_picks.SetPickMode(M::PM_SELECT);
    const struct {
        std::uint32_t kind, element;
        // Whether the code list is told to select a row. The path has two codes, so elements 0 and
        // 1 have a row and element 2 has none.
        bool selectsRow;
    } cases[] = {{PEK_LINE, 1, true}, {PEK_POINT, 0, true}, {PEK_POINT, 2, false}};  // 2: the start point
    for (const auto& c : cases) {
        // Selection and row log are cleared for each pass, so nothing left by the previous row can
        // satisfy the checks.
        tree.ClearSelection();
        m_sink.rows.clear();
        m_picks.TogglePickObject(MakePick(path, {id, ROT_TOOLPATH, c.kind, c.element}));
        // Holds for the start point as well: a missing code suppresses the row but not the
        // selection of the object.
        EXPECT_EQ(tree.GetSelection(), std::set<QTreeWidgetItem*>{item}) << c.element;
        const std::vector<std::pair<CRenderingObject*, std::uint32_t>> rows = {{path, c.element}};
        EXPECT_EQ(m_sink.rows, c.selectsRow ? rows : decltype(rows){}) << c.element;
    }
    m_picks.ResetPick();
}

TEST_F(PickReports, ToolModelModeMovesTheToolModelToThePoint)
{
    PickAll(M::PM_TOOLMODEL, {Exact(1, 2, 3)});
    EXPECT_EQ(m_manager.GetToolModel().GetPosition(), TQvVector3f(1, 2, 3));
    // An un-pick leaves it there.
    m_picks.TogglePickObject(MakePick(Vertex(7)));
    // The same element again, so this call un-picks it. The table has no vertex 7 and the pick
    // carries no exact point, so neither call offers a new place for the tool model.
    m_picks.TogglePickObject(MakePick(Vertex(7)));
    EXPECT_EQ(m_manager.GetToolModel().GetPosition(), TQvVector3f(1, 2, 3));
}

// A chord strays from its arc by r * (1 - cos(pi / n)). For radius 1, 71 segments give about
// 0.00098 and 70 about 0.00101; for radius 10 the step from 222 to 223 passes 0.001 as well. So
// the count grows roughly with the square root of the radius.
TEST(CircleTessellation, SegmentsFollowTheChordDeviationUpToTheCap)
{
    const double upZ[3] = {0, 0, 1};
    const struct {
        double radius;
        // One more than the segments, since the first point is repeated at the end. The tiny and
        // the zero radius get 3 segments, hence 4 points, and the huge one stops at the cap.
        std::size_t points;
    } cases[] = {{10, 224}, {1, 72}, {0.0005, 4}, {0, 4}, {1e30, kMaxCircleSegments + 1}};
    for (const auto& c : cases) {
        std::vector<TQvVector3f> points;
        ASSERT_TRUE(TessellateCircle(TQvVector3f(5, 6, 7), upZ, c.radius, points)) << c.radius;
        ASSERT_EQ(points.size(), c.points) << c.radius;
        // Compared for equality, without a tolerance, so the polyline must close on exactly the
        // same value.
        EXPECT_EQ(points.front(), points.back()) << c.radius;
        // It starts on +Y of the centre.
        EXPECT_EQ(points.front(), TQvVector3f(5, static_cast<float>(6 + c.radius), 7)) << c.radius;
    }
}

TEST(CircleTessellation, NonFiniteInputIsRefused)
{
    const double upZ[3] = {0, 0, 1};
    const float inf = std::numeric_limits<float>::infinity();
    // Filled beforehand to show that a refused call leaves the caller's points as they were.
    std::vector<TQvVector3f> points{TQvVector3f(1, 1, 1)};
    EXPECT_FALSE(TessellateCircle(TQvVector3f(), upZ, std::nan(""), points));
    EXPECT_FALSE(TessellateCircle(TQvVector3f(), upZ, HUGE_VAL, points));
    // Finite as a double but beyond the range of float, in which the points are stored. The 1e30
    // of the previous test still fits.
    EXPECT_FALSE(TessellateCircle(TQvVector3f(), upZ, 1e300, points));
    EXPECT_FALSE(TessellateCircle(TQvVector3f(inf, 0, 0), upZ, 1, points));
    EXPECT_EQ(points.size(), 1u);
}

TEST(CircleTessellation, ACircleThroughThreePointsLiesInTheirPlane)
{
    // Three points of the circle of radius 2 about (1, 1, 1) in the plane x + y + z = 3.
    const TQvVector3f centre(1, 1, 1);
    // u and v are perpendicular unit vectors whose components each add up to 0, so every point
    // built from them about (1, 1, 1) keeps x + y + z = 3.
    const double u[3] = {1 / std::sqrt(2.0), -1 / std::sqrt(2.0), 0};
    const double v[3] = {1 / std::sqrt(6.0), 1 / std::sqrt(6.0), -2 / std::sqrt(6.0)};
    TQvVector3f on[3];
    for (int k = 0; k < 3; ++k) {
        // Angles of 0, 2 and 4 radians: three distinct points, unevenly spaced around the circle.
        // The first is about (2.414, -0.414, 1).
        const double a = k * 2.0;
        on[k] = TQvVector3f(static_cast<float>(1 + 2 * (std::cos(a) * u[0] + std::sin(a) * v[0])),
                            static_cast<float>(1 + 2 * (std::cos(a) * u[1] + std::sin(a) * v[1])),
                            static_cast<float>(1 + 2 * (std::cos(a) * u[2] + std::sin(a) * v[2])));
    }
    double radius = 0;
    TQvVector3f found;
    std::vector<TQvVector3f> points;
    ASSERT_TRUE(CircleFrom3Points(on[0], on[1], on[2], radius, found, points));
    EXPECT_NEAR(radius, 2.0, 1e-5);
    EXPECT_NEAR(found.x, centre.x, 1e-5);
    EXPECT_NEAR(found.y, centre.y, 1e-5);
    EXPECT_NEAR(found.z, centre.z, 1e-5);
    // The radius found is used rather than 2, because rounding in the float input may shift it
    // slightly and the segment count depends on it.
    ASSERT_EQ(points.size(), static_cast<std::size_t>(CircleSegmentCount(radius)) + 1);
    // Distance from the centre and the plane equation together place each point on the circle;
    // either check alone would admit points off it.
    for (const TQvVector3f& p : points) {
        EXPECT_NEAR((p - found).Length(), 2.0, 1e-4);
        EXPECT_NEAR(p.x + p.y + p.z, 3.0, 1e-4);
    }
}
