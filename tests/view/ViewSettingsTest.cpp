// The view chain's settings: byte-exact names, round trips through the
// profile, and stored values that would break the camera being refused.
#include "core/ProductEdition.h"
#include "scene/OpenGLLightView.h"
#include "scene/SettingsProfile.h"
#include "scene/ViewingCondition.h"

#include <gtest/gtest.h>

namespace {

// Empties one section of the user's native settings store, so that a test does not read values
// left by an earlier test or run.
void ClearSection(const QString& section)
{
    // This must open the same store that CSettingsProfile uses, or the old values stay and the
    // default checks below can fail.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quelm ORSTAVEN"),
                       QString::fromUtf8(ProductTitle()));
    settings.remove(section);
}

// Stores raw text without going through a view, so a test can plant values that a view would not
// save itself.
void WriteText(const QString& section, const QString& name, const QString& text)
{
    CSettingsProfile(section).WriteString(name, text);
}

QString ReadText(const QString& section, const QString& name)
{
    return CSettingsProfile(section).GetString(name);
}

class ViewSettings : public ::testing::Test {
protected:
    // Runs before each test rather than after it, so a test that stopped early cannot spoil the
    // next. A test that writes to another section has to add it here.
    void SetUp() override
    {
        for (const char* section : {"OpenGLBaseView", "OpenGLTrackView", "OpenGLLightView",
                                    "ViewingCondition-03"})
            ClearSection(QLatin1String(section));
    }
};

TEST_F(ViewSettings, ChainRoundTripsItsValues)
{
    {
        // The inner scope destroys the saving view first, so the second view can only get these
        // values from the stored settings.
        COpenGLLightView view;
        view.SetDepthFunc(GL_GREATER);
        view.SetClearColor(0.25f, 0.5f, 1.0f);
        view.SetZoomCenterMode(COpenGLTrackView::ZC_CURSOR);
        view.GetLight(0).enabled = 0;
        view.GetLight(2).enabled = 1;
        view.LoadSaveSettings(true);
    }
    // The stored text is checked as well as the loaded values, because a name misspelt the same
    // way in saving and loading would still round trip.
    EXPECT_EQ(ReadText("OpenGLBaseView", "DepthFunc"), "GL_GREATER");
    EXPECT_EQ(ReadText("OpenGLBaseView", "ClearColor_G"), "0.500000");
    EXPECT_EQ(ReadText("OpenGLTrackView", "RenderingRate_max"), "10000000.000000");
    EXPECT_EQ(ReadText("OpenGLLightView", "LightModelReflectionAngle"), "0.000000");
    EXPECT_EQ(ReadText("OpenGLLightView", "LightModelAmbient[3]"), "1.000000");

    COpenGLLightView view;
    view.LoadSaveSettings(false);
    EXPECT_EQ(view.GetDepthFunc(), static_cast<GLenum>(GL_GREATER));
    EXPECT_EQ(view.GetClearColor()[0], 0.25f);
    EXPECT_EQ(view.GetClearColor()[2], 1.0f);
    EXPECT_EQ(view.GetZoomCenterMode(), COpenGLTrackView::ZC_CURSOR);
    EXPECT_FALSE(view.GetLight(0).enabled);
    EXPECT_TRUE(view.GetLight(2).enabled);
    // Light 3 was not changed before saving, so finding it on would mean that the lights' indices
    // were mixed up.
    EXPECT_FALSE(view.GetLight(3).enabled);
}

TEST_F(ViewSettings, DepthFuncNamesAreExactAndUnknownNamesKeepTheFunction)
{
    // Matching is exact: lower case, a trailing space or an empty text leaves the view's initial
    // GL_LEQUAL in place.
    const struct {
        const char* stored;
        GLenum expected;
    } cases[] = {{"GL_NEVER", GL_NEVER}, {"GL_ALWAYS", GL_ALWAYS},  {"GL_NOTEQUAL", GL_NOTEQUAL},
                 {"gl_less", GL_LEQUAL}, {"GL_LESS ", GL_LEQUAL}, {"", GL_LEQUAL}};
    for (const auto& c : cases) {
        WriteText("OpenGLBaseView", "DepthFunc", QLatin1String(c.stored));
        COpenGLBaseView view;
        view.LoadSaveSettings(false);
        EXPECT_EQ(view.GetDepthFunc(), c.expected) << c.stored;
    }
    ClearSection("OpenGLBaseView");
    COpenGLBaseView view;
    // GL_LEQUAL + 100 is outside the eight depth functions, so it has no name to save and the
    // entry reads back empty.
    view.SetDepthFunc(GL_LEQUAL + 100);
    view.LoadSaveSettings(true);
    EXPECT_EQ(ReadText("OpenGLBaseView", "DepthFunc"), QString());
}

TEST_F(ViewSettings, RateLimitsThatCannotServeKeepTheDefaults)
{
    // Finite limits are judged as a pair: a minimum of 0 or -1, or 100 above a maximum of 10,
    // discards both, so "0" with "1000" gives 0.001 and 1e7. A text that is not finite or is empty
    // loses only its own side, so "nan" with "1000" gives 0.001 and 1000.
    const struct {
        const char* min;
        const char* max;
        float expectedMin, expectedMax;
    } cases[] = {{"0.01", "1000", 0.01f, 1000.0f},  {"0", "1000", 0.001f, 1e7f},
                 {"-1", "1000", 0.001f, 1e7f},      {"100", "10", 0.001f, 1e7f},
                 // A text that is no finite number keeps that one limit.
                 {"nan", "1000", 0.001f, 1000.0f},  {"0.01", "inf", 0.01f, 1e7f},
                 {"-inf", "-nan", 0.001f, 1e7f},
                 {"", "500", 0.001f, 500.0f}};
    for (const auto& c : cases) {
        WriteText("OpenGLTrackView", "RenderingRate_min", QLatin1String(c.min));
        WriteText("OpenGLTrackView", "RenderingRate_max", QLatin1String(c.max));
        COpenGLTrackView view;
        view.LoadSaveSettings(false);
        EXPECT_EQ(view.GetRenderingRateMin(), c.expectedMin) << c.min << " " << c.max;
        EXPECT_EQ(view.GetRenderingRateMax(), c.expectedMax) << c.min << " " << c.max;
    }
}

TEST_F(ViewSettings, ViewingConditionSlotRoundTrips)
{
    ViewingCondition saved;
    // Sixteen different values reveal swapped elements. Multiples of 0.125 are exact in a float
    // and fit in six decimals, so exact comparison works. Element [1][2] is index 6: 0.75 - 1 =
    // -0.25.
    for (int i = 0; i < 16; ++i)
        saved.objectMatrix[i] = 0.125f * static_cast<float>(i) - 1.0f;
    saved.rotationCenter = TQvVector3f(1.5f, -2.25f, 3.0f);
    saved.renderingCenter = TQvVector3f(-4.0f, 5.5f, 0.75f);
    saved.renderingRate = 2.5f;
    // Slot 3 is stored in the section with the two-digit suffix 03, one of those SetUp clears.
    saved.LoadSaveSettings(true, 3);
    // Element 4i + j under "OBJECTXFORM[i][j]".
    EXPECT_EQ(ReadText("ViewingCondition-03", "OBJECTXFORM[1][2]"), "-0.250000");
    EXPECT_EQ(ReadText("ViewingCondition-03", "RENDERINGRATE"), "2.500000");

    ViewingCondition loaded;
    loaded.LoadSaveSettings(false, 3);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(loaded.objectMatrix[i], saved.objectMatrix[i]) << i;
    EXPECT_EQ(loaded.rotationCenter, saved.rotationCenter);
    EXPECT_EQ(loaded.renderingCenter, saved.renderingCenter);
    EXPECT_EQ(loaded.renderingRate, 2.5f);
}

TEST_F(ViewSettings, ViewingConditionRefusesARateItCannotDivideBy)
{
    // Zero, negative, non-finite and non-numeric rates all leave the initial 10 in place. Each
    // pass loads into a new object, so no earlier result carries over.
    for (const char* stored : {"0", "-3", "nan", "inf", "abc"}) {
        WriteText("ViewingCondition-03", "RENDERINGRATE", QLatin1String(stored));
        ViewingCondition slot;
        slot.LoadSaveSettings(false, 3);
        EXPECT_EQ(slot.renderingRate, 10.0f) << stored;
    }
    ViewingCondition untouched;
    // Slot 7 stands for one never saved, so loading must keep the initial values. SetUp does not
    // clear it, so no test may write to it.
    untouched.LoadSaveSettings(false, 7);
    EXPECT_EQ(untouched.renderingRate, 10.0f);
    EXPECT_EQ(untouched.objectMatrix[0], 1.0f);
    EXPECT_EQ(untouched.rotationCenter, TQvVector3f());
}

}  // namespace
