// The analysis dialogs: the bounding box, the volume, the solid test, the
// projected area and the cross section, from picks to result text, overlays
// and the view's clipping plane, with their refusals and failures.
#include "ModelDialogTestSupport.h"
#include "app/DataExchange.h"
#include "app/DialogCalcMinMax.h"
#include "app/DialogCalcProjectionArea.h"
#include "app/DialogCalcVolume.h"
#include "app/DialogCrossSection.h"
#include "app/DialogIsSolid.h"
#include "app/OpenEdgeReport.h"
#include "scene/OGLJTextWithPos.h"

#include <QCheckBox>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

using PM = CVesk3DManagerPickObject::PickMode;

constexpr int kMinMax = 32903, kVolume = 32802, kProjectionArea = 32801, kIsSolid = 32805, kCrossSection = 32803;

// One triangle spanning the box (0, 0, 0)-(2, 3, 4).
std::unique_ptr<CQvModel> BoxTriangle() { return MakeTriangles({{0, 0, 0}, {2, 0, 0}, {2, 3, 4}}); }
// An open surface: each of its edges belongs to one triangle only, so the volume refuses it and
// the solid test lists all three edges.
std::unique_ptr<CQvModel> UnitTriangle() { return MakeTriangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}); }

// The overlays are one mixed list of polylines and labels. The helpers each pick out one kind in
// list order, so a test can check the drawn lines by their point counts and the labels by their
// texts.
class AnalysisDialogs : public ModelDialogTest {
protected:
    // Runs 計算 and returns the message it shows (empty for none).
    static QString Compute(CDialogCalcResult* dialog)
    {
        return MessageOf([&] { Click(dialog, 1); });
    }
    static std::vector<std::size_t> PolylineSizes()
    {
        std::vector<std::size_t> sizes;
        for (std::size_t i = 0; i < Overlays().GetSize(); ++i)
            if (const std::vector<TQvVector3f>* line = Overlays()[i].GetPolyline())
                sizes.push_back(line->size());
        return sizes;
    }

    static QStringList LabelTexts()
    {
        QStringList texts;
        for (std::size_t i = 0; i < Overlays().GetSize(); ++i)
            if (COGLJTextWithPos* text = Overlays()[i].GetText())
                texts << text->GetText().value_or(QString());
        return texts;
    }
};

}  // namespace

TEST_F(AnalysisDialogs, MinMaxOfABoxShowsItsTextItsEdgesAndTheirLengths)
{
    CRenderingObjectModel* model = AddModel(BoxTriangle());
    auto* dialog = Open<CDialogCalcMinMax>(kMinMax);
    ASSERT_EQ(Picks().GetPickMode(), PM::PM_MINMAX);
    PickWhole(model);
    EXPECT_EQ(Compute(dialog), QString());

    EXPECT_EQ(dialog->ResultText(), QStringLiteral("         X          Y         Z\r\n"
                                                   "MAX :    2.0000,    3.0000,    4.0000\r\n"
                                                   "min :    0.0000,    0.0000,    0.0000\r\n"
                                                   "Dif :    2.0000,    3.0000,    4.0000\r\n"));
    // Two closed rectangles of five points, the first repeated as the last, and four single edges
    // of two points between them: together the twelve edges of the box.
    EXPECT_EQ(PolylineSizes(), (std::vector<std::size_t>{5, 5, 2, 2, 2, 2}));
    const QString x = QStringLiteral("   2.0000"), y = QStringLiteral("   3.0000"), z = QStringLiteral("   4.0000");
    // Every edge has its length as a label, and four edges run along each axis.
    EXPECT_EQ(LabelTexts(), (QStringList{x, x, x, x, y, y, y, y, z, z, z, z}));
    // Six polylines and twelve labels. The polylines come first, so index 6 below is the first
    // label.
    ASSERT_EQ(Overlays().GetSize(), 18u);
    // The first label sits on the middle of the bottom front edge along X.
    EXPECT_EQ(Overlays()[6].GetText()->GetPosition(), TQvVector3f(1, 0, 0));
    EXPECT_EQ(*Overlays()[1].GetPolyline(),
              (std::vector<TQvVector3f>{{0, 0, 4}, {2, 0, 4}, {2, 3, 4}, {0, 3, 4}, {0, 0, 4}}));
    // Computing uses up the picks, while its text and overlays stay until the next click clears
    // them.
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());

    Click(dialog, 1113);
    EXPECT_EQ(dialog->ResultText(), QStringLiteral("(未計算)"));
    EXPECT_TRUE(Overlays().IsEmpty());
}

TEST_F(AnalysisDialogs, MinMaxOfAModelAndAToolPathIsTheirUnionAndAnEmptyModelAddsNothing)
{
    CRenderingObjectModel* model = AddModel(BoxTriangle());
    CRenderingObjectModel* empty = AddModel(MakeTriangles({}));
    CRenderingObjectToolPath* path = AddToolPath({10, 20, -5});
    path->SetMachiningStartPoint({0, 0, 1});
    auto* dialog = Open<CDialogCalcMinMax>(kMinMax);
    PickWhole(model);
    PickWhole(empty);
    PickWhole(path);
    EXPECT_EQ(Compute(dialog), QString());
    // The upper Z comes from the model (4) and the lower one from the path (-5), which makes the
    // difference 9. In X and Y the path reaches furthest, to 10 and 20.
    EXPECT_EQ(dialog->ResultText(), QStringLiteral("         X          Y         Z\r\n"
                                                   "MAX :   10.0000,   20.0000,    4.0000\r\n"
                                                   "min :    0.0000,    0.0000,   -5.0000\r\n"
                                                   "Dif :   10.0000,   20.0000,    9.0000\r\n"));
}

// Each computing dialog with the picks of a case: the message, the result
// text, the overlays drawn and whether picks are left.
TEST_F(AnalysisDialogs, ResultsRefusalsAndFailures)
{
    // The edges are expected in the order of the triangle's corners, each starting where the one
    // before ended and the last returning to the first corner.
    const QString triangleEdges = QStringLiteral(
        "ソリッドでない（隙間あり）\r\n---隙間境界---\r\n"
        "[  0](   0.0000,    0.0000,    0.0000) - (   1.0000,    0.0000,    0.0000)\r\n"
        "[  1](   1.0000,    0.0000,    0.0000) - (   0.0000,    1.0000,    0.0000)\r\n"
        "[  2](   0.0000,    1.0000,    0.0000) - (   0.0000,    0.0000,    0.0000)\r\n");
    struct Case {
        const char* name;
        int command;
        std::function<void()> pick;  // runs after the dialog is open
        QString message;
        QString text;
        // The number of two-point polylines expected, one for each open edge.
        std::size_t overlays;
        bool picksLeft;
    };
    // Returns a function instead of a model, so that the model is made only when its case runs.
    const auto pickModel = [](std::function<std::unique_ptr<CQvModel>()> make) {
        return [make] { PickWhole(AddModel(make())); };
    };
    const auto cube = [] { return MakeCube({0, 0, 0}, 1); };
    const QString noModel = QStringLiteral("モデルをピックしてください。");
    // Computing without a pick shows a message and leaves the text at "not calculated". Once
    // something is picked no message appears, and a failure or refusal is told in the result text
    // alone.
    const Case cases[] = {
        {"min/max, none", kMinMax, [] {}, QStringLiteral("オブジェクトをピックしてください。"),
         QStringLiteral("(未計算)"), 0, false},
        {"min/max, an empty model only", kMinMax, pickModel([] { return MakeTriangles({}); }), QString(),
         QStringLiteral("計算失敗"), 0, false},
        {"volume, none", kVolume, [] {}, noModel, QStringLiteral("(未計算)"), 0, false},
        {"volume, unit cube", kVolume, pickModel(cube), QString(), QStringLiteral("   1.0000"), 0, false},
        {"volume, one triangle", kVolume, pickModel(UnitTriangle), QString(), QStringLiteral("ソリッドでない"), 0,
         false},
        {"solid test, none", kIsSolid, [] {}, noModel, QStringLiteral("(未計算)"), 0, false},
        {"solid test, cube", kIsSolid, pickModel(cube), QString(), QStringLiteral("ソリッド（隙間なし）"), 0, false},
        {"solid test, one triangle", kIsSolid, pickModel(UnitTriangle), QString(), triangleEdges, 3, false},
        {"projected area, none", kProjectionArea, [] {}, noModel, QStringLiteral("(未計算)"), 0, false},
        {"projected area, a tool path", kProjectionArea, [] { PickWhole(AddToolPath({1, 1, 0})); }, QString(),
         QStringLiteral("計算失敗"), 0, false},
        {"projected area, a grid far too fine", kProjectionArea,
         [&] {
             // A cube side of 100 holds 1e8 steps of 1e-6, so a grid over one face would need 1e16
             // cells. The dialog has to report failure instead of trying.
             View().CalcProjectionTerritorySpecifiedGridSize = 1;
             View().CalcProjectionTerritoryGridSize = 1e-6;
             PickWhole(AddModel(MakeCube({0, 0, 0}, 100)));
         },
         QString(), QStringLiteral("計算失敗"), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = Open<CDialogCalcResult>(c.command);
        ASSERT_TRUE(dialog);
        c.pick();
        EXPECT_EQ(Compute(dialog), c.message);
        EXPECT_EQ(dialog->ResultText(), c.text);
        // Round brackets make this a count and a value: 3 gives {2, 2, 2}, and 0 gives an empty
        // vector.
        EXPECT_EQ(PolylineSizes(), std::vector<std::size_t>(c.overlays, 2));
        EXPECT_EQ(Picks().GetPicks().IsEmpty(), !c.picksLeft);
        Click(dialog, 2);
        // The view outlives the case, so the flag must go back to 0 or later cases would run with
        // the fine grid.
        View().CalcProjectionTerritorySpecifiedGridSize = 0;
    }
}

TEST_F(AnalysisDialogs, ProjectedAreaCountsOverlapsOnceAndDrawsTheOutlineBelow)
{
    CRenderingObjectModel* a = AddModel(MakeCube({0, 0, 0}, 10));
    CRenderingObjectModel* copy = AddModel(MakeCube({0, 0, 0}, 10));
    CRenderingObjectModel* apart = AddModel(MakeCube({30, 0, 0}, 10));
    auto* dialog = Open<CDialogCalcProjectionArea>(kProjectionArea);
    const auto areaOf = [&](std::initializer_list<CRenderingObjectModel*> models) {
        // Without the reset, picks left from elsewhere could add to the area of this call.
        Picks().ResetPick();
        for (CRenderingObjectModel* model : models)
            PickWhole(model);
        EXPECT_EQ(Compute(dialog), QString());
        return dialog->ResultText().toDouble();
    };
    // The area of one cube is only required to be positive; the other results are measured against
    // it. A copy in the same place adds nothing, and a cube well apart doubles the value.
    const double single = areaOf({a});
    EXPECT_GT(single, 0.0);
    EXPECT_EQ(areaOf({a, copy}), single);
    EXPECT_EQ(areaOf({a, apart}), 2 * single);
    ASSERT_FALSE(Overlays().IsEmpty());
    // These are the outlines of the last call, the one with the two separate cubes.
    for (std::size_t i = 0; i < Overlays().GetSize(); ++i) {
        const std::vector<TQvVector3f>& ring = *Overlays()[i].GetPolyline();
        EXPECT_EQ(ring.front(), ring.back());
        // Both cubes reach from Z 0 to 10, so the outline lies at 0 - 0.1 * 10 = -1, below them.
        for (const TQvVector3f& p : ring)
            EXPECT_EQ(p.z, -1.0f);  // zmin - 0.1 (zmax - zmin)
    }
}

TEST_F(AnalysisDialogs, CrossSectionPlaneThroughThePickedPoint)
{
    CRenderingObjectModel* model = AddModel(MakeCube({0, 0, 0}, 10));
    CRenderingObject* shape = *model->GetChildren().begin();
    const TQvVector3f point(1, 2, 3);
    auto* dialog = Open<CDialogCrossSection>(kCrossSection);
    ASSERT_EQ(View().CrossSectionDialog, dialog);
    EXPECT_EQ(View().SectionDialogOpen, 1);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_CROSSSECTION);
    // A function rather than a copy, so that each check reads the plane as it is at that moment.
    const auto plane = [] { return std::vector<double>(View().PlaneEquation[0], View().PlaneEquation[0] + 4); };

    Pick(shape, {ROT_GEOMETRICMODEL, PEK_POINT, 0, 0}, &point);
    // The first three values are the normal and the fourth makes the picked point satisfy the
    // equation: with Z = 3, -1 * 3 + 3 = 0.
    EXPECT_EQ(plane(), (std::vector<double>{0, 0, -1, 3}));
    EXPECT_EQ(View().PlaneOn[0], 1);
    EXPECT_EQ(MessageOf([&] { dialog->findChild<QCheckBox*>(QStringLiteral("c1139"))->click(); }), QString());
    // The check box turns the plane over: all four values change sign, so it still passes through
    // the same point.
    EXPECT_EQ(plane(), (std::vector<double>{0, 0, 1, -3}));

    // Typing: "-" is not a number yet and is passed over in silence; "-1" turns the normal.
    QLineEdit* z = Edit(dialog, 1009);
    z->clear();
    EXPECT_EQ(MessageOf([&] { QTest::keyClicks(z, QStringLiteral("-")); }), QString());
    EXPECT_EQ(z->text(), QStringLiteral("-"));
    EXPECT_EQ(plane(), (std::vector<double>{0, 0, 1, -3}));
    QTest::keyClicks(z, QStringLiteral("1"));
    EXPECT_EQ(plane(), (std::vector<double>{0, 0, -1, 3}));
    // A pick while a normal is not a number: the number message, the plane kept.
    Edit(dialog, 1007)->setText(QStringLiteral("x"));
    // This point would give the fourth value 5 with the present normal, so the 3 expected below
    // shows that the pick left the plane alone.
    const TQvVector3f other(5, 5, 5);
    EXPECT_EQ(MessageOf([&] { Pick(shape, {ROT_GEOMETRICMODEL, PEK_POINT, 1, 0}, &other); }),
              QString::fromUtf8(kParseRealMessage));
    EXPECT_EQ(plane(), (std::vector<double>{0, 0, -1, 3}));

    // Enter closes this dialog; the plane stays for the next opening.
    QTest::keyClick(z, Qt::Key_Return);
    EXPECT_EQ(View().CrossSectionDialog, nullptr);
    EXPECT_EQ(View().SectionDialogOpen, 0);
    EXPECT_EQ(View().PlaneOn[0], 1);
    // Closing also ends the pick mode and removes the hook, so later picks no longer reach the
    // dialog.
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_NONE);
    EXPECT_FALSE(Picks().CrossSectionPickHook);

    dialog = Open<CDialogCrossSection>(kCrossSection);
    EXPECT_EQ(View().SectionDialogOpen, 1);
    EXPECT_EQ(View().PlaneOn[0], 1);
    // This button switches the plane off but, unlike Enter, leaves the dialog open.
    Click(dialog, 1113);
    EXPECT_EQ(View().PlaneOn[0], 0);
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(AnalysisDialogs, CrossSectionGoesOnceWhenTheMainWindowClosesFirst)
{
    auto* dialog = Open<CDialogCrossSection>(kCrossSection);
    ASSERT_TRUE(Picks().CrossSectionPickHook);
    // A QPointer becomes null when its object is destroyed, so the test can ask about the dialog
    // after it has gone.
    QPointer<CDialogCrossSection> watched = dialog;
    App().MainFrame()->close();
    // Closing the main window must already release the hook and the pick mode; the dialog itself
    // need only be gone after ExitInstance.
    EXPECT_FALSE(Picks().CrossSectionPickHook);
    EXPECT_EQ(Picks().GetPickMode(), PM::PM_NONE);
    App().ExitInstance();
    EXPECT_TRUE(watched.isNull());
    ASSERT_TRUE(App().InitInstance());  // the fixture closes a running program
}

TEST_F(AnalysisDialogs, TheMiddleButtonComputesWithThePicks)
{
    ASSERT_TRUE(WaitFor([] { return View().IsOpenGLReady(); }));
    CRenderingObjectModel* model = AddModel(BoxTriangle());
    auto* dialog = Open<CDialogCalcMinMax>(kMinMax);
    ASSERT_TRUE(WaitFor([&] { return dialog->isVisible(); }));
    PickWhole(model);
    View().OnMButtonDown(10, 10);
    View().OnButtonUp();
    // Waits for the text instead of reading it at once, so the test doesn't depend on the result
    // being ready when the mouse calls return. The "not calculated" text doesn't begin like this
    // heading and can't end the wait early.
    EXPECT_TRUE(WaitFor([&] { return dialog->ResultText().startsWith(QStringLiteral("         X")); }));
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
}

// The solid test's report is written without printf, digit for digit as
// the C runtime's printf writes it: ties to even, signed zeros, wide and huge values, indices
// beyond three digits, and end points shared with nearby edges.
TEST(OpenEdgeReportText, MatchesPrintf)
{
    // 0.03125 and 0.09375 are exact in binary and lie halfway between two results of four
    // decimals; ties to even gives 0.0312 and 0.0938. -0.00004 rounds to zero but keeps its sign,
    // as "-0.0000".
    std::vector<float> values = {0.0f,      -0.0f,   1.0f,         -1.0f,      0.03125f,   0.09375f, 0.00005f,
                                 -0.00004f, 0.5f,    123.45678f,   -98765.43f, 1e7f,       1e15f,    2e15f,
                                 3.4e38f,   -3.4e38f, 1.2e-38f,    99999.99f,  -0.00005f};
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 random(17);
    while (values.size() < 1500) {
        // Random bit patterns rather than random numbers spread the values over the whole range of
        // exponents. Patterns that are infinite or NaN are dropped, and the loop goes on until
        // 1500 values are there.
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value))
            values.push_back(value);
    }
    CQvModel model;
    const std::size_t n = values.size();
    // The indices wrap around, so every value appears once as X, once as Y and once as Z.
    for (std::size_t i = 0; i < n; ++i)
        model.Vertices.emplace_back(values[i], values[(i + 1) % n], values[(i + 2) % n]);
    std::vector<OpenEdge> edges;
    // The edges run 0-1, 1-2, 2-0, then 3-4, 4-5, 5-3, and so on. Stopping one short of n keeps i
    // + 1 inside the vertices.
    for (std::int32_t i = 0; i + 1 < std::int32_t(n); ++i)
        edges.push_back({i, i + (i % 3 == 2 ? -2 : 1)});  // loops of three, as triangles give them
    edges.push_back({0, 16});  // vertices that share a slot of the recent points
    edges.push_back({16, 0});

    QString expected = QStringLiteral("ソリッドでない（隙間あり）\r\n---隙間境界---\r\n");
    for (std::size_t k = 0; k < edges.size(); ++k) {
        const TQvVector3f& a = model.Vertices[std::size_t(edges[k].from)];
        const TQvVector3f& b = model.Vertices[std::size_t(edges[k].to)];
        // Large enough for the widest line: the biggest float takes 45 characters in this format,
        // and six of them make 270 before the punctuation.
        char line[512];
        std::snprintf(line, sizeof line, "[%3d](%9.4lf, %9.4lf, %9.4lf) - (%9.4lf, %9.4lf, %9.4lf)\r\n", int(k),
                      double(a.x), double(a.y), double(a.z), double(b.x), double(b.y), double(b.z));
        expected += QString::fromLatin1(line);
    }
    const QStringList got = OpenEdgeReport(model, edges).split(QStringLiteral("\r\n"));
    const QStringList want = expected.split(QStringLiteral("\r\n"));
    // The counts must agree before the loop, which indexes both lists by the length of one.
    // Comparing line by line makes a failure name the first line that differs.
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], want[i]) << i;
}
