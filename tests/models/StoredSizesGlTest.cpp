// The sizes and the alpha of "GeometricDefault" as a start reads them from a
// hand-edited settings file: a text that is no finite number keeps the
// template's value, so every model copied from it still shows its faces, edges,
// corners and label; values the dialogs accept (0 or less hides edges or
// corners) are taken as they are.
#include "../scene/GlTestView.h"
#include "../scene/SceneFixture.h"
#include "ModelFixture.h"
#include "scene/SettingsProfile.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr QRgb kFace = 0xC0C0C0, kLine = 0x808000, kPoint = 0x80FFFF, kFont = 0x00FFFF;

int CountColour(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return count;
}

QRgb PixelAt(const QImage& image, int x, int windowY)
{
    return image.pixel(x, image.height() - 1 - windowY) & 0xFFFFFF;
}

struct StoredSize {
    const char* key;
    const char* text;
};

void PrintTo(const StoredSize& c, std::ostream* out) { *out << c.key << '=' << c.text; }

class StoredSizesGlTest : public SceneTest, public ::testing::WithParamInterface<StoredSize> {
protected:
    StoredSizesGlTest()
    {
        m_manager->GeometricModelRenderPoint = 1;
        m_manager->GeometricModelRenderLine = 1;
        m_manager->GeometricModelRenderLabel = 1;
    }

    // Starts as the view does: the stored text, then the manager's settings.
    void Load(const StoredSize& stored)
    {
        CSettingsProfile(QStringLiteral("RenderingObject-GeometricDefault"))
            .WriteString(QLatin1String(stored.key), QLatin1String(stored.text));
        m_manager->LoadSaveSettings(false);
    }

    // A triangle copied from the template, in one colour, drawn in both passes:
    // its lower edge runs along window row 40, its right corner is at (160, 40).
    QImage DrawTriangle()
    {
        OwnedModelObject triangle(MakeTriangles({{40.5f, 40.5f, 0}, {160.5f, 40.5f, 0}, {40.5f, 160.5f, 0}}),
                                  *m_manager->GetGeometricDefault());
        triangle.Shape()->SetFaceColorMode(FCM_SINGLE);
        return m_view.Paint([&] {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            triangle.Shape()->Draw(DM_RENDER, false);
            triangle.Shape()->Draw(DM_RENDER, true);
        });
    }

    CGlTestView m_view;
};

class NonFiniteStoredSize : public StoredSizesGlTest {};

}  // namespace

TEST_P(NonFiniteStoredSize, KeepsTheTemplateValueAndTheModelDraws)
{
    Load(GetParam());
    const CRenderingObjectGeometricModel& source = *m_manager->GetGeometricDefault();
    EXPECT_EQ(source.GetPointSize(), 3.0f);
    EXPECT_EQ(source.GetLineWidth(), 1.0f);
    EXPECT_EQ(source.GetFaceAlpha(), 1.0f);
    EXPECT_EQ(source.GetFontSize(), 10.0f);
    const QImage image = DrawTriangle();
    EXPECT_EQ(PixelAt(image, 70, 70), kFace);
    EXPECT_EQ(PixelAt(image, 100, 40), kLine);
    EXPECT_EQ(PixelAt(image, 161, 41), kPoint);  // 3 pixels wide
    EXPECT_EQ(PixelAt(image, 163, 43), 0u);
    EXPECT_GT(CountColour(image, kFont), 0);
}

INSTANTIATE_TEST_SUITE_P(EachSizeAndAlpha, NonFiniteStoredSize,
                         ::testing::ValuesIn(std::vector<StoredSize>{
                             {"PointSize", "nan"}, {"PointSize", "inf"}, {"PointSize", "-inf"},
                             {"LineWidth", "nan"}, {"LineWidth", "inf"}, {"LineWidth", "-inf"},
                             {"FaceAlpha", "nan"}, {"FaceAlpha", "inf"}, {"FaceAlpha", "-inf"},
                             {"FontSize", "nan"},  {"FontSize", "inf"},  {"FontSize", "-inf"},
                             {"FontSize", "1e39"}}),
                         [](const ::testing::TestParamInfo<StoredSize>& info) {
                             std::string name = std::string(info.param.key) + '_';
                             for (const char* c = info.param.text; *c; ++c)
                                 name += *c == '-' ? "minus" : std::string(1, *c);
                             return name;
                         });

TEST_F(StoredSizesGlTest, ZeroOrNegativeSizesAreKeptAndHideEdgesOrCorners)
{
    Load({"LineWidth", "0"});
    Load({"PointSize", "-2"});
    EXPECT_EQ(m_manager->GetGeometricDefault()->GetLineWidth(), 0.0f);
    EXPECT_EQ(m_manager->GetGeometricDefault()->GetPointSize(), -2.0f);
    const QImage image = DrawTriangle();
    EXPECT_EQ(PixelAt(image, 70, 70), kFace);
    EXPECT_EQ(CountColour(image, kLine), 0);
    EXPECT_EQ(CountColour(image, kPoint), 0);
}
