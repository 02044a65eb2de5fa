/*
 * Checks the material manager: its instance pointer, the default material and the list of presets.
 * Each test makes its own manager on the stack, and the presets exist only after CreatePresets has
 * been called. From then on GetMaterial takes any index and wraps it around the list.
 */
#include "core/ManagerMaterialLibrary.h"

#include <gtest/gtest.h>

namespace {

void ExpectDefaultMaterial(const CQvMaterial& m)
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(m.Ambient[i], 0.2f);
        EXPECT_FLOAT_EQ(m.Diffuse[i], 0.8f);
        EXPECT_FLOAT_EQ(m.Specular[i], 0.0f);
    }
    EXPECT_EQ(m.Ambient[3], 1.0f);
    EXPECT_EQ(m.Diffuse[3], 1.0f);
    EXPECT_EQ(m.Specular[3], 1.0f);
    EXPECT_EQ(m.Shininess, 0.0f);
}

}  // namespace

TEST(MaterialLibrary, InstancePointerLivesWithTheManager)
{
    // This needs a process in which no other manager is alive at this point, so a test that kept
    // one would make it fail.
    EXPECT_EQ(CManagerMaterialLibrary::GetInstance(), nullptr);
    {
        CManagerMaterialLibrary library;
        EXPECT_EQ(CManagerMaterialLibrary::GetInstance(), &library);
    }
    EXPECT_EQ(CManagerMaterialLibrary::GetInstance(), nullptr);
}

TEST(MaterialLibrary, DefaultMaterialBeforePresetsExist)
{
    CManagerMaterialLibrary library;
    ExpectDefaultMaterial(CQvMaterial());
    ExpectDefaultMaterial(library.GetMaterial(0));
    // With no presets the index cannot be reduced modulo the list size, which is zero. This value
    // also exceeds the signed 32-bit range.
    ExpectDefaultMaterial(library.GetMaterial(4000000000u));
}

TEST(MaterialLibrary, TwentyFourPresetsInOrderWithWrapAround)
{
    // The position is the index callers pass to GetMaterial, so reordering the presets changes
    // which material they get.
    const char16_t* names[] = {
        u"エメラルド", u"ひすい", u"黒曜石", u"真珠", u"ルビー", u"トルコ石", u"真鍮", u"青銅",
        u"クロム", u"銅", u"金", u"銀", u"黒プラスチック", u"シアンプラスチック", u"緑プラスチック",
        u"赤プラスチック", u"白プラスチック", u"黄プラスチック", u"黒ゴム", u"シアンゴム", u"緑ゴム",
        u"赤ゴム", u"白ゴム", u"黄ゴム"};
    CManagerMaterialLibrary library;
    library.CreatePresets();
    // Stops the test here on a wrong count, because the loop indexes all 24 entries.
    ASSERT_EQ(library.Presets.size(), 24u);
    for (std::size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const CQvMaterialWithName& preset = library.Presets[i];
        EXPECT_EQ(preset.Name, names[i]);
        EXPECT_EQ(preset.Ambient[3], 1.0f);
        EXPECT_EQ(preset.Diffuse[3], 1.0f);
        EXPECT_EQ(preset.Specular[3], 1.0f);
        // Reads each preset one full turn later, for example index 29 for preset 5.
        CQvMaterial byIndex = library.GetMaterial(static_cast<unsigned>(i + 24));
        EXPECT_EQ(byIndex.Diffuse[1], preset.Diffuse[1]);
        EXPECT_EQ(byIndex.Shininess, preset.Shininess);
    }
    const CQvMaterialWithName& brass = library.Presets[6];
    EXPECT_EQ(brass.Ambient[0], 0.329412f);
    EXPECT_EQ(brass.Diffuse[2], 0.113725f);
    EXPECT_EQ(brass.Specular[1], 0.941176f);
    EXPECT_EQ(brass.Shininess, 27.897436f);
    const CQvMaterialWithName& yellowRubber = library.Presets[23];
    EXPECT_EQ(yellowRubber.Ambient[2], 0.0f);
    EXPECT_EQ(yellowRubber.Specular[2], 0.04f);
    EXPECT_EQ(yellowRubber.Shininess, 10.0f);

    EXPECT_EQ(library.GetMaterial(0).Specular[1], 0.727811f);  // エメラルド
    EXPECT_EQ(library.GetMaterial(23).Diffuse[2], 0.4f);       // 黄ゴム
    EXPECT_EQ(library.GetMaterial(24).Shininess, 76.8f);       // エメラルド again
    // 49 = 2 * 24 + 1, so two full turns lead to preset 1.
    EXPECT_EQ(library.GetMaterial(49).Diffuse[1], 0.89f);      // ひすい

    CQvMaterialWithName copy = library.Presets[1];
    EXPECT_EQ(copy.Name, u"ひすい");
    EXPECT_EQ(copy.Ambient[1], 0.2225f);
}
