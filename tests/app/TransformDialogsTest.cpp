// The dialogs that change a picked model: their input checks in order, the
// changes themselves, the flat-shading question, the drawn rotation axis and
// the deletion of picked facets.
#include "ModelDialogTestSupport.h"
#include "app/DataExchange.h"
#include "app/DialogAverageVertexNormal.h"
#include "app/DialogCalcMinMax.h"
#include "app/DialogDeleteFacet.h"
#include "app/DialogModelTransform.h"
#include "app/DialogRotate.h"

#include <QTest>

#include <cstring>

namespace {

constexpr int kTranslate = 32843, kRotate = 32842, kEnlarge = 32912, kVertexNormals = 32841, kDeleteFacet = 32914;
constexpr int kMinMax = 32903;

// Vertex (2, 0, 0) first, face normal (1, 0, 0).
std::unique_ptr<CQvModel> FacingX() { return MakeTriangles({{2, 0, 0}, {2, 1, 0}, {2, 0, 1}}); }

using Texts = std::vector<std::pair<int, const char*>>;

// Adds one shared step to the model dialog fixture: fill in edits, pick, run the command, catch
// the message. The tests below use it on dialogs they opened themselves and close them afterwards.
class TransformDialogs : public ModelDialogTest {
protected:
    // Types `texts` into the dialog's edits (id, text), picks `model` when
    // given and runs the dialog's command; returns the message it shows.
    static QString Run(QWidget* dialog, const Texts& texts, CRenderingObjectModel* model,
                       QMessageBox::StandardButton answer = QMessageBox::Ok)
    {
        // Edits that are not listed keep what the dialog put there, so an empty list tests the
        // defaults.
        for (const auto& [id, text] : texts)
            Edit(dialog, id)->setText(QString::fromUtf8(text));
        // Null adds no pick but does not clear one either, so a case with nothing picked relies on
        // earlier picks being gone.
        if (model)
            PickWhole(model);
        // An empty string means that no message came up, which is how the tests recognise success.
        // The answer matters only where the message is a question.
        return MessageOf([&] { Click(dialog, 1); }, answer);
    }
};

}  // namespace

// Each check refuses with its message before anything changes: the pick and
// the model stay as they were.
TEST_F(TransformDialogs, InputChecksInTheirOrder)
{
    // One model serves all the cases, because none of them may change it.
    CRenderingObjectModel* model = AddModel(FacingX());
    // A copy rather than a reference, so that a change to the model would show in the comparison.
    const TQvPointList vertices = model->GetModel()->Vertices;
    struct Case {
        const char* name;
        int command;
        Texts texts;
        bool picked;
        QString message;
    };
    // The first case shows that the amount is checked before the pick. In the fifth, start and end
    // are both (1, 1, 1) while the angle keeps the default that "rotate defaults" proves is
    // refused, so the axis message shows which check runs first. Text "abc" counts as no angle in
    // the rotate dialog, but gives a parse message in the enlarge dialog.
    const Case cases[] = {
        {"translate 0, nothing picked", kTranslate, {}, false, QStringLiteral("移動量を指定してください。")},
        {"translate 0", kTranslate, {}, true, QStringLiteral("移動量を指定してください。")},
        {"translate, nothing picked", kTranslate, {{1007, "1"}}, false, QStringLiteral("モデルをピックしてください。")},
        {"rotate defaults", kRotate, {}, true, QStringLiteral("回転角度を指定してください。")},
        {"rotate, start = end before angle 0", kRotate, {{1007, "1"}, {1008, "1"}, {1009, "1"}, {1010, "1"},
         {1011, "1"}, {1012, "1"}}, true, QStringLiteral("回転軸を指定してください。")},
        {"rotate, angle abc", kRotate, {{1165, "abc"}}, true, QStringLiteral("回転角度を指定してください。")},
        {"enlarge 1", kEnlarge, {}, true, QStringLiteral("倍率を指定してください。")},
        {"enlarge -2", kEnlarge, {{1181, "-2"}}, true, QStringLiteral("倍率は正の数を指定してください。")},
        {"enlarge abc", kEnlarge, {{1181, "abc"}}, true, QString::fromUtf8(kParseRealMessage)},
        {"normals -1", kVertexNormals, {{1181, "-1"}}, true, QStringLiteral("平均化最大角度を指定してください。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = Open<CDialogModelTransform>(c.command);
        EXPECT_EQ(Run(dialog, c.texts, c.picked ? model : nullptr), c.message);
        EXPECT_EQ(Picks().GetPicks().GetSize(), c.picked ? 1u : 0u);
        EXPECT_EQ(model->GetModel()->Vertices, vertices);
        Click(dialog, 2);
    }
}

TEST_F(TransformDialogs, ChangesMoveThePickedModelAndClearThePicks)
{
    struct Case {
        const char* name;
        int command;
        Texts texts;
        TQvVector3f firstVertex;
        TQvVector3f faceNormal;
    };
    // Translate: (2, 0, 0) + (1, 2, 3) = (3, 2, 3). Enlarging works from the origin, so x goes
    // from 2 to 4. Rotate: relative to the axis at x = 1 the vertex is (1, 0, 0), a quarter turn
    // makes it (0, 1, 0), and adding the axis point gives (1, 1, 0). The normal is a direction, so
    // it turns but is neither shifted nor scaled.
    const Case cases[] = {
        {"translate", kTranslate, {{1007, "1"}, {1008, "2"}, {1009, "3"}}, {3, 2, 3}, {1, 0, 0}},
        {"enlarge 2", kEnlarge, {{1181, "2"}}, {4, 0, 0}, {1, 0, 0}},
        {"rotate 90 about (1, 0, 0)-(1, 0, 1)", kRotate,
         {{1007, "1"}, {1008, "0"}, {1009, "0"}, {1010, "1"}, {1011, "0"}, {1012, "1"}, {1165, "90"}}, {1, 1, 0},
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh model for each case, so that the expected values don't build on the previous
        // change.
        CRenderingObjectModel* model = AddModel(FacingX());
        auto* dialog = Open<CDialogModelTransform>(c.command);
        EXPECT_EQ(Run(dialog, c.texts, model), QString());
        EXPECT_EQ(model->GetModel()->Vertices[0], c.firstVertex);
        EXPECT_EQ(model->GetModel()->FaceNormals[0], c.faceNormal);
        EXPECT_TRUE(Picks().GetPicks().IsEmpty());
        Click(dialog, 2);
    }
}

// A change that would take the model beyond the float range says "失敗" and
// leaves every point as it was, bit for bit, so the box report stays finite;
// the dialog's next good change still works.
TEST_F(TransformDialogs, ChangesBeyondTheFloatRangeFailAndKeepTheModel)
{
    struct Case {
        const char* name;
        int command;
        Texts texts;
        int goodBefore;  // how many times the texts still succeed first
        Texts good;
        TQvVector3f firstVertexAfterGood;
    };
    // Translate: 20 + 3e38 rounds to 3e38, the second step would reach 6e38, and going back by
    // 3e38 gives 0, not 20. Rotate: half a turn about x = 3e38 would send x = 20 to about 6e38.
    // The good quarter turn about x = 1 takes the offset 19 from x to y, giving (1, 19, 0).
    const Case cases[] = {
        {"enlarge 1e38", kEnlarge, {{1181, "1e38"}}, 0, {{1181, "2"}}, {40, 0, 0}},
        {"translate 3e38 twice", kTranslate, {{1007, "3e38"}}, 1, {{1007, "-3e38"}}, {0, 0, 0}},
        {"rotate half a turn about a far axis", kRotate, {{1007, "3e38"}, {1010, "3e38"}, {1165, "180"}}, 0,
         {{1007, "1"}, {1008, "0"}, {1009, "0"}, {1010, "1"}, {1011, "0"}, {1012, "1"}, {1165, "90"}}, {1, 19, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // 20 times 1e38 is beyond the float range, 2 times is not.
        CRenderingObjectModel* model = AddModel(MakeTriangles({{20, 0, 0}, {20, 10, 0}, {20, 0, 10}}));
        CQvModel& data = *model->GetModel();
        auto* dialog = Open<CDialogModelTransform>(c.command);
        for (int i = 0; i < c.goodBefore; ++i)
            ASSERT_EQ(Run(dialog, c.texts, model), QString());
        // Copied after the steps that succeed, so the baseline is the state just before the
        // failing change.
        const TQvPointList vertices = data.Vertices, normals = data.FaceNormals;
        EXPECT_EQ(Run(dialog, c.texts, model), QStringLiteral("失敗"));
        // Compares bytes because == treats 0 and -0 as equal and would miss a flipped sign.
        EXPECT_EQ(std::memcmp(data.Vertices.data(), vertices.data(), vertices.size() * sizeof(TQvVector3f)), 0);
        EXPECT_EQ(std::memcmp(data.FaceNormals.data(), normals.data(), normals.size() * sizeof(TQvVector3f)), 0);

        auto* minMax = Open<CDialogCalcMinMax>(kMinMax);
        PickWhole(model);
        EXPECT_EQ(MessageOf([&] { Click(minMax, 1); }), QString());
        // The heading proves that a report was written; an empty text would also contain no "inf"
        // or "nan".
        EXPECT_TRUE(minMax->ResultText().startsWith(QStringLiteral("         X")));
        for (const char* word : {"inf", "nan"})
            EXPECT_FALSE(minMax->ResultText().contains(QLatin1String(word))) << minMax->ResultText().toStdString();
        Click(minMax, 2);

        dialog = Open<CDialogModelTransform>(c.command);
        EXPECT_EQ(Run(dialog, c.good, model), QString());
        EXPECT_EQ(data.Vertices[0], c.firstVertexAfterGood);
        Click(dialog, 2);
    }
}

TEST_F(TransformDialogs, FlatShadingIsQuestionedBeforeNormalsAreAveraged)
{
    struct Case {
        QMessageBox::StandardButton answer;
        int shading;
        bool averaged;
    };
    // Cancel stops the averaging, No averages and keeps mode 1, Yes averages and switches to mode
    // 2.
    const Case cases[] = {{QMessageBox::Cancel, 1, false}, {QMessageBox::No, 1, true}, {QMessageBox::Yes, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CRenderingObjectModel* model = AddModel(MakeCube({0, 0, 0}, 1));
        Manager().SetShadingMode(1);
        auto* dialog = Open<CDialogAverageVertexNormal>(kVertexNormals);
        EXPECT_EQ(Run(dialog, {}, model, c.answer),
                  QString::fromUtf8(CDialogAverageVertexNormal::kFlatShadingQuestion));
        EXPECT_EQ(Manager().GetShadingMode(), c.shading);
        // A cube has 12 triangles with 3 corners each, so averaging stores 36 normals; before that
        // there are none.
        EXPECT_EQ(model->GetModel()->VertexNormals.size(), c.averaged ? 36u : 0u);
        // Holds for Cancel too, unlike a refused input, which keeps the pick.
        EXPECT_TRUE(Picks().GetPicks().IsEmpty());
        Click(dialog, 2);
    }
    // Already 2 after a Yes case that passed; this covers a run where an expectation failed and
    // the loop went on.
    Manager().SetShadingMode(2);
}

TEST_F(TransformDialogs, TheRotationAxisIsDrawnAndFollowsTheTyping)
{
    auto* dialog = Open<CDialogRotate>(kRotate);
    // Gives an empty line unless exactly one overlay exists, so a leftover second axis fails the
    // comparison and an empty list is never indexed.
    const auto axis = [] {
        return Overlays().GetSize() == 1 ? *Overlays()[0].GetPolyline() : std::vector<TQvVector3f>();
    };
    EXPECT_EQ(axis(), (std::vector<TQvVector3f>{{0, 0, 0}, {0, 0, 10}}));
    QLineEdit* endZ = Edit(dialog, 1012);
    endZ->clear();
    // Key events make the edit emit textEdited as real typing does; setText would not.
    QTest::keyClicks(endZ, QStringLiteral("5"));
    EXPECT_EQ(axis(), (std::vector<TQvVector3f>{{0, 0, 0}, {0, 0, 5}}));
    // With the list emptied, any redraw would show: typing an angle must not draw the axis again.
    Overlays().RemoveAll();
    QTest::keyClicks(Edit(dialog, 1165), QStringLiteral("3"));
    EXPECT_TRUE(Overlays().IsEmpty());
}

TEST(DialogRotateText, ReadsAsTheRuntimeDoes)
{
    // Reading stops at the first character that doesn't fit: "+.5e1x" gives 0.5 * 10 = 5, and "1O"
    // ends at the letter O. Words for infinity and NaN give 0, and so does 1e39, which is beyond
    // the float range.
    const std::pair<const char*, float> cases[] = {
        {"12.5", 12.5f}, {"  -3", -3.0f}, {"+.5e1x", 5.0f}, {"1O", 1.0f}, {"abc", 0.0f}, {"", 0.0f},
        {"-", 0.0f},     {"inf", 0.0f},   {"nan", 0.0f},    {"1e39", 0.0f}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(CDialogRotate::TextToFloat(QString::fromUtf8(text)), value) << text;
}

TEST_F(TransformDialogs, FacetsAreDeletedFromTheirOwnShapeModels)
{
    // Four triangles, the first two in one group and the last two in another.
    std::unique_ptr<CQvModel> data = MakeTriangles(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0},
         {6, 0, 0}, {6, 1, 0}, {5, 1, 0}});
    data->Groups[0]->TriangleIndices = {0, 1};
    auto second = std::make_unique<CQvGroup>();
    // A raw pointer that stays valid when the unique_ptr is moved, since the move hands on the
    // same object.
    second->Owner = data.get();
    second->TriangleIndices = {2, 3};
    data->Groups.push_back(std::move(second));
    CRenderingObjectModel* model = AddModel(std::move(data));
    CQvModel& triangles = *model->GetModel();
    auto* dialog = Open<CDialogDeleteFacet>(kDeleteFacet);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(MessageOf([&] { Click(dialog, 1); }), QStringLiteral("面分をピックしてください。"));

    // Anything but a facet of a shape model: nothing is deleted.
    PickWhole(model);
    EXPECT_EQ(MessageOf([&] { Click(dialog, 1); }), QStringLiteral("失敗"));
    for (const CQvIndexedTriangle& t : triangles.Triangles)
        EXPECT_FALSE(t.IsDeleted());

    // Drops the whole-model pick, so that only facets are picked for the next run.
    Picks().ResetPick();
    std::vector<CRenderingObjectGeometricModel*> shapes;
    for (CRenderingObjectGeometricModel* shape : model->GetChildren())
        shapes.push_back(shape);
    ASSERT_EQ(shapes.size(), 2u);
    // The facet number counts within the shape's own group: 1 in the first group is triangle 1, 0
    // in the second is triangle 2. Taken as numbers in the whole model they would delete triangles
    // 1 and 0 instead. Looking at the first index avoids relying on the order of the children.
    for (CRenderingObjectGeometricModel* shape : shapes)
        Pick(shape, {ROT_GEOMETRICMODEL, PEK_FACE, shape->GetGroup()->TriangleIndices[0] == 0 ? 1u : 0u});
    EXPECT_EQ(MessageOf([&] { Click(dialog, 1); }), QString());
    // Deleted triangles are marked and keep their place, so the indices of the others stay valid;
    // only the groups' lists get shorter.
    const bool deleted[4] = {false, true, true, false};
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(triangles.Triangles[t].IsDeleted(), deleted[t]) << t;
    EXPECT_EQ(triangles.Groups[0]->TriangleIndices, std::vector<std::int32_t>{0});
    EXPECT_EQ(triangles.Groups[1]->TriangleIndices, std::vector<std::int32_t>{3});
    EXPECT_TRUE(Picks().GetPicks().IsEmpty());
}
