// The rendering-object manager: its defaults, settings, the template it
// makes and the overlays' manager settings.
#include "SceneFixture.h"
#include "scene/RenderingObjectToolPath.h"
#include "scene/SettingsProfile.h"

#include <gtest/gtest.h>

namespace {

// The switches in the order of the section "ManagerRenderingObject".
std::vector<std::uint32_t> Switches(const CManagerRenderingObject& m)
{
    // The order must stay in step with kDefaults, since the tests compare the two vectors by
    // position. The shading mode and the leader line length are signed and are cast to fit; a
    // negative length would wrap to a large number.
    return {m.MovementRendering, m.AxisRenderPoint, m.AxisRenderLine, m.AxisRenderLabel,
            m.GeometricModelRenderPoint, m.GeometricModelRenderLine, m.GeometricModelRenderFace,
            m.GeometricModelRenderLabel, m.GeometricModelUseDisplayListPoint, m.GeometricModelUseDisplayListLine,
            m.GeometricModelUseDisplayListFace, m.GeometricModelRenderBackFace,
            static_cast<std::uint32_t>(m.GetShadingMode()),
            static_cast<std::uint32_t>(m.GeometricModelLeaderLineLength), m.ToolPathRenderPoint,
            m.ToolPathRenderLine, m.ToolPathRenderLabel, m.ToolPathUseDisplayListPoint,
            m.ToolPathUseDisplayListLine};
}

// One value for each entry of Switches, in its order: the thirteenth, 2, is the shading mode, and
// the sixteenth, 1, is ToolPathRenderLine. A switch added there needs its default at the same
// place here.
const std::vector<std::uint32_t> kDefaults = {1, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 2, 0, 0, 1, 0, 1, 1};

}  // namespace

TEST_F(SceneTest, ManagerDefaultsSurviveAFreshProfileAndARoundTrip)
{
    // Nothing is stored yet, so this load must leave the constructor's values as they are.
    m_manager->LoadSaveSettings(false);
    EXPECT_EQ(Switches(*m_manager), kDefaults);
    EXPECT_EQ(m_manager->MaterialCounter, 0);
    EXPECT_EQ(m_manager->Tree, nullptr);
    m_manager->LoadSaveSettings(true);
    // A new manager has to read the saved section; reloading into the old one would prove little,
    // as it already holds these values.
    m_manager.reset();
    m_manager = std::make_unique<CManagerRenderingObject>();
    m_manager->LoadSaveSettings(false);
    EXPECT_EQ(Switches(*m_manager), kDefaults);
    CSettingsProfile profile(QStringLiteral("ManagerRenderingObject"));
    // The fallback passed is 0, so reading 2 here and 1 below shows that the keys were really
    // written by the save.
    EXPECT_EQ(profile.GetInt(QStringLiteral("GeometricModelShadingMode"), 0), 2u);
    EXPECT_EQ(profile.GetInt(QStringLiteral("ToolPathRenderLine"), 0), 1u);
}

TEST_F(SceneTest, ManagerFlagsReadAsZeroOrOneAndIntegersAsStored)
{
    {
        CSettingsProfile profile(QStringLiteral("ManagerRenderingObject"));
        // Flags are brought to zero or one, so 5 loads as 1, while the shading mode 7 below is an
        // integer and comes back unchanged.
        profile.WriteInt(QStringLiteral("GeometricModelRenderPoint"), 5);
        profile.WriteInt(QStringLiteral("GeometricModelShadingMode"), 7);
        // The profile stores unsigned values: -3 goes in as 4294967293 and must come out as -3
        // again.
        profile.WriteInt(QStringLiteral("GeometricModelLeaderLineLength"), static_cast<std::uint32_t>(-3));
        // The default of this switch is 1, so reading 0 later shows that a stored zero is not
        // taken for a missing key.
        profile.WriteInt(QStringLiteral("ToolPathRenderLine"), 0);
    }
    m_manager->LoadSaveSettings(false);
    EXPECT_EQ(m_manager->GeometricModelRenderPoint, 1);
    EXPECT_EQ(m_manager->GetShadingMode(), 7);
    EXPECT_EQ(m_manager->GeometricModelLeaderLineLength, -3);
    EXPECT_EQ(m_manager->ToolPathRenderLine, 0);
    m_manager->SetShadingMode(1);
    EXPECT_EQ(m_manager->GetShadingMode(), 1);
}

TEST_F(SceneTest, ToolPathTemplateHasItsValues)
{
    // Bound by reference to the template that the manager hands out, so it must not be used after
    // m_manager is reset.
    const CRenderingObjectToolPath& path = *m_manager->GetToolPathDefault();
    EXPECT_EQ(path.GetName(), QStringLiteral("ToolPathDefault"));
    EXPECT_EQ(path.GetPointColor(), MakeColorValue(128, 255, 255));
    EXPECT_EQ(path.GetLineColor(), MakeColorValue(192, 192, 192));
    EXPECT_EQ(path.GetFontColor(), MakeColorValue(0, 255, 255));
    EXPECT_EQ(path.GetPointSize(), 3.0f);
    EXPECT_EQ(path.GetLineWidth(), 1.0f);
    EXPECT_EQ(path.GetFontSize(), 10.0f);
    EXPECT_EQ(path.GetLineColorMode(), LCM_CODE);
    EXPECT_EQ(path.GetLineColorCode(2), MakeColorValue(255, 255, 0));
    EXPECT_EQ(path.GetLineColorFeedrate(7), MakeColorValue(0, 0, 128));
    EXPECT_EQ(path.GetLineColorLength(0), MakeColorValue(0, 0, 128));
    // 0x40F sets bits 0 to 3 and bit 10; 0x4FF in the next check sets bits 0 to 7 and bit 10.
    EXPECT_EQ(path.GetCodeColorFlags(), 0x40Fu);
    EXPECT_EQ(path.GetFeedrateColorFlags(), 0x4FFu);
    EXPECT_EQ(path.GetFeedrateColorThresholds()[6], 15000.0f);
    // The f suffix matters: 0.01 as a double differs from the nearest float, and EXPECT_EQ would
    // fail.
    EXPECT_EQ(path.GetLengthColorThresholds()[0], 0.01f);
    EXPECT_EQ(path.GetCodes().MachiningStartPoint, TQvVector3f(0, 0, 200));
    EXPECT_EQ(path.GetCodes().RapidFeedrate, 16000.0f);
    EXPECT_EQ(path.GetCodes().ArcPrecision, 0.001f);
    EXPECT_EQ(path.GetCodes().LeastInputIncrement, 0.001f);
}

TEST_F(SceneTest, OverlayColourSettings)
{
    m_overlays->LoadSaveSettings(false);
    EXPECT_EQ(ColorValueOf(m_overlays->DisplayObjectColor), MakeColorValue(255, 128, 0));
    // Only the green part is stored, and as zero: (255, 128, 0) must become (255, 0, 0), with the
    // absent parts keeping their values and the zero not replaced by the default.
    CSettingsProfile(QStringLiteral("ManagerTemporaryObject")).WriteInt(QStringLiteral("DisplayObjectColor[1]"), 0);
    m_overlays->LoadSaveSettings(false);
    EXPECT_EQ(ColorValueOf(m_overlays->DisplayObjectColor), MakeColorValue(255, 0, 0));
    m_overlays->DisplayObjectColor[2] = 9;
    // Changed before the save so that the last check means something: the size differs from what
    // was loaded and still leaves no key behind.
    m_overlays->PointSize = 8.0f;
    m_overlays->LoadSaveSettings(true);
    const CSettingsProfile profile(QStringLiteral("ManagerTemporaryObject"));
    EXPECT_EQ(profile.GetInt(QStringLiteral("DisplayObjectColor[2]"), 0), 9u);
    EXPECT_TRUE(profile.GetString(QStringLiteral("PointSize")).isEmpty());  // sizes are not stored
}

TEST_F(SceneTest, OverlaysOwnTheirPayloads)
{
    auto text = std::make_unique<COGLJTextWithPos>(QString(), 9.0f, 0, TQvVector3f(1, 2, 3));
    text->SetText(QStringLiteral("P1"));
    // The move hands the text over and leaves `text` null, so from here on it is reached through
    // the list.
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(std::move(text)));
    // The constructor's argument decides the kind: three points in an array make a triangle, a
    // vector of points a polyline, even with just two of them.
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(std::array<TQvVector3f, 3>{}));
    m_overlays->GetList().Append(std::make_unique<CDisplayObject>(std::vector<TQvVector3f>(2)));
    ASSERT_EQ(m_overlays->GetList().GetSize(), 3u);
    EXPECT_EQ(m_overlays->GetList()[0].GetKind(), CDisplayObject::DOK_TEXT);
    EXPECT_EQ(m_overlays->GetList()[0].GetText()->GetPosition(), TQvVector3f(1, 2, 3));
    EXPECT_EQ(m_overlays->GetList()[1].GetKind(), CDisplayObject::DOK_TRIANGLE);
    EXPECT_EQ(m_overlays->GetList()[2].GetKind(), CDisplayObject::DOK_POLYLINE);
    // Asking a polyline for its point gives null, so callers must check the kind or the pointer
    // before using a payload.
    EXPECT_EQ(m_overlays->GetList()[2].GetPoint(), nullptr);
    m_overlays->GetList().RemoveAll();
    EXPECT_TRUE(m_overlays->GetList().IsEmpty());
}
