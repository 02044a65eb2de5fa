// The rendering object base without OpenGL: passes, setters, ids, the dialog
// set, settings and the order of destruction.
#include "FakeRenderingObject.h"
#include "SceneFixture.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/SettingsProfile.h"

#include <gtest/gtest.h>

TEST(RenderingObject, DrawingPassByAlphaAndState)
{
    // Alpha 0.9999 still counts as translucent and 0.99995 as opaque. States 1 and 2 override
    // alpha: such an object is drawn in the opaque pass even at 0.5, and skipped in the
    // translucent one so that it is not drawn twice.
    const struct {
        float alpha;
        int state;
        bool translucentPass, drawn;
    } cases[] = {
        {1.0f, 0, false, true},   {0.99995f, 0, false, true}, {0.9999f, 0, true, true},
        {0.9999f, 0, false, false}, {1.0f, 0, true, false},   {0.5f, 1, false, true},
        {0.5f, 1, true, false},   {0.5f, 2, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CRenderingObject::IsDrawnInPass(c.alpha, c.state, c.translucentPass), c.drawn)
            << c.alpha << " " << c.state << " " << c.translucentPass;
    }
}

TEST_F(SceneTest, ConstructorClampsAlphaAndSetterClampsOrKeeps)
{
    EXPECT_EQ(CFakeRenderingObject(1.5f).GetFaceAlpha(), 1.0f);
    CFakeRenderingObject object(0.5f);
    object.SetFaceAlpha(1.5f, false);
    EXPECT_EQ(object.GetFaceAlpha(), 1.0f);
    object.SetFaceAlpha(-0.2f, false);
    EXPECT_EQ(object.GetFaceAlpha(), 0.0f);
    EXPECT_EQ(object.GetFaceColor(), 0xC0C0C0u);  // 192 / 255 converts back to 192
    EXPECT_EQ(object.GetFaceColorChannels()[0], static_cast<float>(192 / 255.0));
}

TEST_F(SceneTest, ObjectIdsFollowConstructionOrder)
{
    // Peeking does not use up the id, so the next object constructed receives it.
    const int first = CRenderingObject::PeekNextObjectId();
    CFakeRenderingObject a;
    CFakeRenderingObject b;
    EXPECT_EQ(a.GetObjectId(), first);
    EXPECT_EQ(b.GetObjectId(), first + 1);
    // The manager makes the main axis, the corner axis and "ToolPathDefault" in this order.
    const int mainAxis = m_manager->GetMainAxis()->GetObjectId();
    EXPECT_EQ(m_manager->GetSubAxis()->GetObjectId(), mainAxis + 1);
    EXPECT_EQ(m_manager->GetToolPathDefault()->GetObjectId(), mainAxis + 2);
    // A copy takes a new id instead of sharing its source's. It follows `b` directly because
    // nothing was constructed in between.
    CRenderingObjectToolPath copy(*m_manager->GetToolPathDefault());
    EXPECT_EQ(copy.GetObjectId(), b.GetObjectId() + 1);
}

TEST_F(SceneTest, DialogSetKeepsOneDialogPerKindAndObject)
{
    CFakeRenderingObject object;
    CFakeRenderingObject other;
    CFakeDialog first(367, &object);
    CFakeDialog second(367, &object);
    CFakeDialog otherKind(368, &object);
    // Works like a set insert: it returns the dialog held for this kind and object, and whether
    // the given one was added. The second dialog has the same key, so the first is returned with
    // false.
    EXPECT_EQ(object.InsertDialog(&first), std::make_pair<CRenderingObjectDialog*>(&first, true));
    EXPECT_EQ(object.InsertDialog(&second), std::make_pair<CRenderingObjectDialog*>(&first, false));
    EXPECT_TRUE(object.InsertDialog(&otherKind).second);
    EXPECT_EQ(object.FindDialog(second), &first);
    EXPECT_EQ(object.FindDialog(367, &other), nullptr);
    // Removal goes by key and not by address, so passing `second` removes the entry that holds
    // `first`. CloseDialogs then destroys only `otherKind`, and `first` is left alone.
    object.RemoveDialog(&second);  // same kind and object: the entry goes
    EXPECT_EQ(object.FindDialog(367, &object), nullptr);
    EXPECT_EQ(object.GetDialogCount(), 1u);
    object.CloseDialogs();
    EXPECT_EQ(otherKind.destroyed, 1);
    EXPECT_EQ(first.destroyed, 0);
    EXPECT_EQ(object.GetDialogCount(), 0u);
}

namespace {

// Records, when the candidate pick is removed, how many picks were left and
// whether the dialogs were still open.
class CRecordingPickManager : public CManagerPickObject {
public:
    void RemoveCandidatePick(CRenderingObject* object) override
    {
        // Logged before the base class acts, so the count is what the caller had left at that
        // moment.
        log.push_back("candidate picks=" + std::to_string(GetPicks().GetSize()));
        CManagerPickObject::RemoveCandidatePick(object);
    }
    std::vector<std::string> log;
};

std::unique_ptr<CPickObject> Pick(CRenderingObject* object, std::uint32_t element)
{
    auto pick = std::make_unique<CPickObject>();
    pick->SetRenderingObject(object);
    CPickInformation hit;
    // Four names make this an element pick, so deleting it does not touch the object's state.
    const std::uint32_t names[4] = {1, 1024, 4, element};
    hit.SetHit(4, 0, 0, names);
    pick->SetInformation(hit);
    return pick;
}

}  // namespace

TEST_F(SceneTest, DestructionWithdrawsPicksThenCandidateThenClosesDialogs)
{
    // The fixture's manager goes before the recording one is made. The objects below are not
    // handed a manager, so on destruction they must reach the recorder by themselves.
    m_picks.reset();
    auto recorder = std::make_unique<CRecordingPickManager>();
    // Allocated by hand so that the test chooses the moment of destruction. Object, dialog and
    // manager write to the same log, which makes their order visible.
    auto* object = new CFakeRenderingObject(1.0f, &recorder->log);
    CFakeRenderingObject other;
    CFakeDialog dialog(367, object, &recorder->log);
    object->InsertDialog(&dialog);
    recorder->TogglePickObject(Pick(object, 1));
    recorder->TogglePickObject(Pick(&other, 1));
    recorder->TogglePickObject(Pick(object, 2));
    recorder->SetCandidatePick(Pick(object, 3));
    delete object;
    // Three picks were made, two of them on `object`. The count of 1 shows that both were gone
    // before the candidate was removed, and the dialog's entry comes after that.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"candidate picks=1", "dialog367"}));
    ASSERT_EQ(recorder->GetPicks().GetSize(), 1u);
    EXPECT_EQ(recorder->GetPicks()[0].GetRenderingObject(), &other);
    EXPECT_EQ(recorder->GetCandidatePick(), nullptr);
    // Clears the pick on `other` while that object still exists, since locals are destroyed in
    // reverse order and `other` goes before the recorder.
    recorder->ResetPick();
}

TEST_F(SceneTest, BaseSettingsRoundTripAndMissingValuesKeepTheConstructorValues)
{
    CRenderingObjectAxis* axis = m_manager->GetMainAxis();
    // Nothing is stored for the point size yet, so the load must keep the constructor's 3.
    axis->LoadSaveSettings(false, QStringLiteral("MainAxis"));
    EXPECT_EQ(axis->GetPointSize(), 3.0f);
    axis->SetPointSize(4.1234567f);  // 4.12345648 as a float
    axis->SetLineColor(MakeColorValue(1, 2, 3));
    axis->SetFontColor(MakeColorValue(4, 5, 6));
    axis->SetFaceColor(MakeColorValue(7, 8, 9));
    axis->LoadSaveSettings(true, QStringLiteral("MainAxis"));
    CSettingsProfile profile(QStringLiteral("RenderingObject-MainAxis"));
    // The float nearest to 4.1234567 is about 4.12345648, which prints as 4.123456 with six
    // decimals. Formatting the decimal literal itself would have given 4.123457.
    EXPECT_EQ(profile.GetString(QStringLiteral("PointSize")), QStringLiteral("4.123456"));
    // Red is in the lowest byte: 1, 2, 3 becomes 3 * 65536 + 2 * 256 + 1, or 0x030201.
    EXPECT_EQ(profile.GetInt(QStringLiteral("LineColor"), 0), 0x030201u);
    // An empty value counts as missing, so the fresh axis keeps its line width of 1. The alpha on
    // the next line replaces the saved one and must be read back.
    profile.WriteString(QStringLiteral("LineWidth"), QString());
    profile.WriteString(QStringLiteral("FaceAlpha"), QStringLiteral("0.25"));

    CRenderingObjectAxis fresh(10.0f, 3.0f, true, 1.0f, 9.0f);
    fresh.LoadSaveSettings(false, QStringLiteral("MainAxis"));
    // The stored text has only six decimals, so the value comes back about 5e-7 off and cannot be
    // compared exactly.
    EXPECT_NEAR(fresh.GetPointSize(), 4.1234567f, 1e-6f);
    EXPECT_EQ(fresh.GetLineWidth(), 1.0f);
    EXPECT_EQ(fresh.GetFaceAlpha(), 0.25f);
    EXPECT_EQ(fresh.GetLineColor(), MakeColorValue(1, 2, 3));
    EXPECT_EQ(fresh.GetFontColor(), MakeColorValue(4, 5, 6));
    EXPECT_EQ(fresh.GetFaceColor(), MakeColorValue(7, 8, 9));
    // The name is inserted as it is, and a %s inside it is not read as a format.
    EXPECT_EQ(CRenderingObject::RenderingObjectInfoHeader(QStringLiteral("a%sb")), QStringLiteral("NAME : a%sb"));
}
