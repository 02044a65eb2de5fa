// The axis without OpenGL: labels, box, pick answers and its setting.
#include "SceneFixture.h"
#include "scene/RenderingObjectAxis.h"
#include "scene/SettingsProfile.h"

#include <gtest/gtest.h>

namespace {

QString Label(const CRenderingObjectAxis& axis, int i)
{
    // Dereferences an optional, so the label must already have been given a text.
    return *axis.GetLabel(i).GetText();
}

CPickInformation Hit(std::uint32_t kind, std::uint32_t index)
{
    CPickInformation hit;
    // The axis finds its answer from the kind in the third name and the index in the fourth.
    const std::uint32_t names[4] = {0, ROT_AXIS, kind, index};
    hit.SetHit(4, 0, 0, names);
    return hit;
}

}  // namespace

TEST_F(SceneTest, AxisLabelsFollowDetailAndLength)
{
    CRenderingObjectAxis& main = *m_manager->GetMainAxis();
    // The main axis writes its length after the letter, without decimals, so 12.4 shows as 12. The
    // corner axis shows the letter alone, and a new length does not change that.
    EXPECT_EQ(Label(main, 0), QStringLiteral("X(10)"));
    EXPECT_EQ(Label(main, 2), QStringLiteral("Z(10)"));
    main.SetLength(12.4f);
    EXPECT_EQ(Label(main, 1), QStringLiteral("Y(12)"));
    EXPECT_EQ(Label(*m_manager->GetSubAxis(), 0), QStringLiteral("X"));
    m_manager->GetSubAxis()->SetLength(40.0f);
    EXPECT_EQ(Label(*m_manager->GetSubAxis(), 2), QStringLiteral("Z"));
    EXPECT_EQ(main.GetLabel(0).GetAlignment(), 2);
    EXPECT_EQ(main.GetLabel(0).GetSize(), 9.0f);
}

TEST_F(SceneTest, AxisBoxAndPointAnswers)
{
    CRenderingObjectAxis& axis = *m_manager->GetMainAxis();
    TQvVector3f min;
    TQvVector3f max;
    ASSERT_TRUE(axis.GetBoundingBox(min, max));
    // The box reaches as far to the negative side as to the positive, although the line checked
    // below runs only from the origin to the positive end.
    EXPECT_EQ(min, TQvVector3f(-10, -10, -10));
    EXPECT_EQ(max, TQvVector3f(10, 10, 10));
    TQvVector3f point;
    // Point 0 is the origin and point 2 the end of the Y axis. Index 4 is past the last point and
    // is refused, as is a face hit, since neither names a point of the axis.
    ASSERT_TRUE(axis.GetPickPoint(Hit(PEK_POINT, 2), point, -1, -1));
    EXPECT_EQ(point, TQvVector3f(0, 10, 0));
    ASSERT_TRUE(axis.GetPickPoint(Hit(PEK_POINT, 0), point, -1, -1));
    EXPECT_EQ(point, TQvVector3f(0, 0, 0));
    EXPECT_FALSE(axis.GetPickPoint(Hit(PEK_POINT, 4), point, -1, -1));
    EXPECT_FALSE(axis.GetPickPoint(Hit(PEK_FACE, 1), point, -1, -1));
    std::vector<TQvVector3f> vertices;
    ASSERT_TRUE(axis.GetPickLineVertices(Hit(PEK_LINE, 3), vertices));
    EXPECT_EQ(vertices, (std::vector<TQvVector3f>{{0, 0, 0}, {0, 0, 10}}));
    EXPECT_FALSE(axis.GetPickLineVertices(Hit(PEK_POINT, 3), vertices));
    EXPECT_TRUE(axis.GetInformation().isEmpty());
}

TEST_F(SceneTest, AxisLengthFromTheProfileRenewsTheLabels)
{
    // The manager already exists with length 10, so the value reaches the axis only through the
    // load that follows. The section name joins the class and the instance, which keeps the two
    // axes' settings apart.
    CSettingsProfile(QStringLiteral("RenderingObjectAxis-MainAxis")).WriteString(QStringLiteral("Length"),
                                                                                 QStringLiteral("25"));
    m_manager->LoadSaveSettings(false);
    EXPECT_EQ(m_manager->GetMainAxis()->GetLength(), 25.0f);
    // Loading has to renew the label texts too, otherwise this one would still read X(10).
    EXPECT_EQ(Label(*m_manager->GetMainAxis(), 0), QStringLiteral("X(25)"));
    EXPECT_EQ(m_manager->GetSubAxis()->GetLength(), 25.0f);  // its own default, untouched
    m_manager->GetSubAxis()->SetLength(30.0f);
    // True saves and false loads. The length is written with six decimals, so 30 becomes
    // 30.000000.
    m_manager->LoadSaveSettings(true);
    EXPECT_EQ(CSettingsProfile(QStringLiteral("RenderingObjectAxis-SubAxis")).GetString(QStringLiteral("Length")),
              QStringLiteral("30.000000"));
}
