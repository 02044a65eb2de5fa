// The light-setting dialog: one page per light, every change written into
// the view's light at once and loaded into OpenGL.
#include "ObjectDialogTestSupport.h"
#include "app/DialogLightSetting.h"
#include "app/FormviewLightSetting.h"

#include <QTabWidget>

namespace {

// Fixture for the dialog tests. It opens the dialog through the view's command, as a user would,
// and keeps plain pointers to it and to the first page. The dialog is found through the view's
// slot, so the command has to run before the slot is read.
class LightSettingDialog : public ObjectDialogTest {
protected:
    void SetUp() override
    {
        ObjectDialogTest::SetUp();
        // The command waits for OpenGL because the dialog loads each change into it.
        ASSERT_TRUE(WaitFor([] { return View().IsOpenGLReady(); }));
        View().RunToolDialogCommand(32845);  // 光源設定...: no edition has its menu item
        dialog = static_cast<CDialogLightSetting*>(View().ToolDialogSlot(CVesk3DView::TD_LIGHTSETTING));
        ASSERT_NE(dialog, nullptr);
        page = dialog->Tabs()->widget(0);
    }
    // A reference into the view's light, so a read after a click or a step sees the value just
    // written.
    static LightSetting& Light0() { return View().GetLight(0); }

    CDialogLightSetting* dialog = nullptr;
    QWidget* page = nullptr;  // Light0
};

}  // namespace

TEST_F(LightSettingDialog, FourPagesLoadTheLightsAndTheTypeFollowsTheRadio)
{
    ASSERT_EQ(dialog->Tabs()->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dialog->Tabs()->tabText(i), QStringLiteral("Light%1").arg(i));
    // Light 0 shines from (0, 0, 1) with w = 0: a directional light.
    EXPECT_TRUE(Find<QAbstractButton>(page, 1204)->isChecked());
    EXPECT_EQ(Edit(page, 1018)->text(), QStringLiteral("1"));
    Click(page, 1205);  // 点光源
    // All four components are compared, so the switch is shown to change only w and to keep (0, 0,
    // 1).
    EXPECT_EQ(std::vector<float>(Light0().position, Light0().position + 4), (std::vector<float>{0, 0, 1, 1}));
    Click(page, 1204);  // 平行光源
    EXPECT_EQ(Light0().position[3], 0);
}

TEST_F(LightSettingDialog, SpotDirectionSliderRunsFromMinusOneToOne)
{
    QSlider* x = Slider(page, 1230);
    // The slider's 201 positions map to value = position / 100 - 1, so 0 gives -1, 100 gives 0 and
    // 200 gives 1. The z component must stay at -1 throughout, as a page that writes all its
    // fields could disturb it.
    for (const auto& [position, value] : {std::pair{0, -1.0f}, {100, 0.0f}, {200, 1.0f}}) {
        x->setValue(position);
        EXPECT_EQ(Light0().spotDirection[0], value) << position;
        EXPECT_EQ(Light0().spotDirection[2], -1.0f) << position;
    }
    EXPECT_EQ(Edit(page, 1029)->text(), QStringLiteral("1"));
}

TEST_F(LightSettingDialog, TypedAmbientBeyondOneIsRefusedWhileSpecularIsTakenAndLoaded)
{
    const float ambient = Light0().ambient[0];
    EXPECT_TRUE(Messages([&] { ASSERT_TRUE(Type(Edit(page, 1019), QStringLiteral("2"))); }).isEmpty());
    EXPECT_EQ(Light0().ambient[0], ambient);
    // A step elsewhere reads every field: the ambient value is refused with
    // the range message and the step writes nothing.
    const float x = Light0().position[0];
    EXPECT_EQ(Messages([&] { Spin(page, 1040, true); }),
              QStringList(QString::fromUtf8(kRealRangeMessage).arg(QStringLiteral("0"), QStringLiteral("1"))));
    EXPECT_EQ(Light0().position[0], x);
    EXPECT_EQ(Light0().ambient[0], ambient);

    ASSERT_TRUE(Type(Edit(page, 1025), QStringLiteral("2")));
    EXPECT_EQ(Light0().specular[0], 2.0f);
    // The slider ends at 100, which stands for 1.0, so it rests there while the light and the
    // field hold 2.
    EXPECT_EQ(Slider(page, 1228)->value(), 100);
    // glGetLightfv answers for the current context only, and for GL_SPECULAR it fills four floats.
    ASSERT_TRUE(View().MakeContextCurrent());
    float loaded[4];
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, loaded);
    EXPECT_EQ(loaded[0], 2.0f);
}

TEST_F(LightSettingDialog, SpinsStepTheCutoffWithoutLimitAndHoldTheAttenuationsWithinZeroAndOne)
{
    // `value` is a reference, so it is read after the step and not when the table is built. The
    // cutoff goes on to 181 while its slider stays at 180; the constant attenuation stays at 1
    // when stepped up and the linear one at 0 when stepped down.
    const struct {
        int spin;
        bool up;
        int edit;
        int slider;
        const float& value;
        float expected;
        int sliderAfter;
    } cases[] = {
        {1057, true, 1033, 1229, Light0().spotCutoff, 181.0f, 180},
        {1058, true, 1034, 1213, Light0().constantAttenuation, 1.0f, 100},
        {1059, false, 1035, 1214, Light0().linearAttenuation, 0.0f, 0},
        {1050, true, 1026, 1227, Light0().specular[1], 0.3f, 30},
    };
    for (const auto& c : cases) {
        Spin(page, c.spin, c.up);
        EXPECT_EQ(c.value, c.expected) << c.spin;
        // QString::number writes six significant digits, so the float 0.3f gives "0.3" and not its
        // longer binary value.
        EXPECT_EQ(Edit(page, c.edit)->text(), QString::number(c.expected)) << c.spin;
        EXPECT_EQ(Slider(page, c.slider)->value(), c.sliderAfter) << c.spin;
    }
}
