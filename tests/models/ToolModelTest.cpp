// The tool model without a context: its templates and their settings, the
// precision, part positions, ownership of the parts and pick resolution.
#include "../scene/SceneFixture.h"
#include "ModelFixture.h"
#include "scene/PickObject.h"
#include "scene/SettingsProfile.h"

#include <gtest/gtest.h>

namespace {

class ToolModelTest : public SceneTest {
protected:
    // The tool is fetched through the manager at each call, so it is still the right one after a
    // test replaces the manager.
    CToolModelRenderingObject& Tool() { return m_manager->GetToolModel(); }
    const CRenderingObjectGeometricModel& Source() { return *Tool().GetTemplate(TP_TIP); }
};

// Flattens a material into ten floats so that one comparison covers it: ambient at 0 to 2, diffuse
// at 3 to 5, specular at 6 to 8 and shininess at 9.
std::vector<float> MaterialOf(const CRenderingObjectGeometricModel& shape)
{
    CQvMaterial m;
    shape.GetMaterial(m);
    return {m.Ambient[0], m.Ambient[1], m.Ambient[2], m.Diffuse[0], m.Diffuse[1], m.Diffuse[2],
            m.Specular[0], m.Specular[1], m.Specular[2], m.Shininess};
}

}  // namespace

TEST_F(ToolModelTest, TemplatesHaveTheirNamesValuesAndMaterials)
{
    const char* names[3] = {"ToolModelDefault1", "ToolModelDefault2", "ToolModelDefault3"};
    // The rows follow the part indices 0 to 2: tip, shank, holder. They are compared exactly,
    // without a tolerance, so a changed digit in a template fails here.
    const std::vector<float> materials[3] = {
        {0.25f, 0.20725f, 0.20725f, 1.0f, 0.829f, 0.829f, 0.296648f, 0.296648f, 0.296648f, 11},
        {0.1f, 0.18725f, 0.1745f, 0.396f, 0.74151f, 0.69102f, 0.297254f, 0.30829f, 0.306678f, 13},
        {0.19125f, 0.0735f, 0.0225f, 0.7038f, 0.27048f, 0.0828f, 0.256777f, 0.137622f, 0.086014f, 13}};
    for (int k = 0; k < 3; ++k) {
        const CRenderingObjectGeometricModel& part = *Tool().GetTemplate(k);
        EXPECT_EQ(part.GetName(), QLatin1String(names[k]));
        EXPECT_EQ(MaterialOf(part), materials[k]) << k;
        EXPECT_EQ(part.GetFaceColorMode(), FCM_MATERIAL);
        EXPECT_EQ(part.GetFaceAlpha(), 1.0f);
        EXPECT_EQ(part.GetPointColor(), MakeColorValue(128, 255, 255));
        EXPECT_EQ(part.GetLineColor(), MakeColorValue(128, 128, 0));
        EXPECT_EQ(part.GetFaceColor(), MakeColorValue(192, 192, 192));
        EXPECT_EQ(part.GetFontColor(), MakeColorValue(0, 255, 255));
        EXPECT_EQ(part.GetFontSize(), 10.0f);
        EXPECT_EQ(part.GetPointSize(), 3.0f);
        EXPECT_EQ(part.GetLineWidth(), 1.0f);
    }
    EXPECT_EQ(Tool().MakingPrecision, 0.001f);
}

TEST_F(ToolModelTest, GeometricDefaultHasItsValues)
{
    const CRenderingObjectGeometricModel& shape = *m_manager->GetGeometricDefault();
    EXPECT_EQ(shape.GetName(), QStringLiteral("GeometricDefault"));
    EXPECT_EQ(shape.GetFaceColorMode(), FCM_MATERIAL);
    EXPECT_EQ(shape.GetFaceColorDraft(1), MakeColorValue(255, 128, 0));
    EXPECT_EQ(shape.GetFaceColorArea(5), MakeColorValue(255, 255, 0));
    // 0x4FF has bits 0 to 7 and bit 10 set.
    EXPECT_EQ(shape.GetDraftColorFlags(), 0x4FFu);
    EXPECT_EQ(shape.GetAreaColorFlags(), 0x4FFu);
    EXPECT_EQ(shape.GetDraftColorThresholds()[2], 89.001f);
    EXPECT_EQ(shape.GetAreaColorThresholds()[6], 10000.0f);
    EXPECT_EQ(shape.GetDraftDirection()[2], 1.0f);
    EXPECT_FALSE(shape.IsMaterialModified());
    EXPECT_EQ(shape.GetLineColor(), MakeColorValue(128, 128, 0));
}

TEST_F(ToolModelTest, TemplateSettingsRoundTrip)
{
    // With nothing stored yet, loading must leave the built-in values alone. The argument chooses
    // the direction: false loads, true saves.
    m_manager->LoadSaveSettings(false);  // a fresh profile keeps everything
    EXPECT_EQ(Tool().MakingPrecision, 0.001f);
    CRenderingObjectGeometricModel& shank = *Tool().GetTemplate(TP_SHANK);
    shank.SetFaceColorMode(FCM_DRAFT);
    // 0.375 is exact in binary and short in decimal, so it can be compared exactly after its way
    // through the settings. The other numbers are chosen to survive six decimals as well.
    shank.SetFaceAlpha(0.375f, false);
    shank.SetDraftColorFlags(0x3);
    shank.SetFaceColorDraft(4, MakeColorValue(1, 2, 3));
    const float borders[7] = {1.5f, 2, 3, 4, 5, 6, 7.25f};
    shank.SetAreaColorThresholds(borders);
    shank.SetDraftDirection(0, 1, 0);
    CQvMaterial material;
    material.Specular[2] = 0.125f;
    material.Shininess = 64;
    shank.SetMaterial(material);
    CRenderingObjectGeometricModel& geometric = *m_manager->GetGeometricDefault();
    geometric.SetFaceColorArea(0, MakeColorValue(9, 8, 7));
    Tool().MakingPrecision = 0.0125f;
    // Copied out while the old manager lives: the reference shank ends with it a few lines further
    // down.
    const std::vector<float> shankMaterial = MaterialOf(shank);
    m_manager->LoadSaveSettings(true);

    // The old manager goes before the new one is built. Assigning directly would construct the
    // second while the first still existed.
    m_manager.reset();
    m_manager = std::make_unique<CManagerRenderingObject>();
    m_manager->LoadSaveSettings(false);
    const CRenderingObjectGeometricModel& read = *Tool().GetTemplate(TP_SHANK);
    EXPECT_EQ(read.GetFaceColorMode(), FCM_DRAFT);
    EXPECT_EQ(read.GetFaceAlpha(), 0.375f);
    // The alpha also ends up in the fourth byte of the draft colours: 0.375 * 255 = 95.6, rounded
    // to 96.
    EXPECT_EQ(read.GetFaceColorDraftBytes(0)[3], 96);
    // Only bits 0 and 1 were asked for, 0x3, yet the value comes back as 0x403: bit 10 stays set.
    // The stored number checked below has it too.
    EXPECT_EQ(read.GetDraftColorFlags(), 0x403u);
    EXPECT_EQ(read.GetFaceColorDraft(4), MakeColorValue(1, 2, 3));
    EXPECT_EQ(read.GetAreaColorThresholds()[0], 1.5f);
    EXPECT_EQ(read.GetAreaColorThresholds()[6], 7.25f);
    EXPECT_EQ(read.GetDraftDirection()[1], 1.0f);
    EXPECT_EQ(read.GetDraftDirection()[2], 0.0f);
    EXPECT_EQ(MaterialOf(read), shankMaterial);
    EXPECT_EQ(m_manager->GetGeometricDefault()->GetFaceColorArea(0), MakeColorValue(9, 8, 7));
    // Index 9 is the shininess, 11 for the tip. Changing the shank must not spill over into the
    // other templates.
    EXPECT_EQ(MaterialOf(*Tool().GetTemplate(TP_TIP))[9], 11.0f);  // untouched templates keep theirs
    EXPECT_EQ(Tool().MakingPrecision, 0.0125f);
    // The section name ends in the template's own name, ToolModelDefault2 for the shank, so
    // renaming a template would orphan its stored settings.
    CSettingsProfile profile(QStringLiteral("RenderingObjectGeometricModel-ToolModelDefault2"));
    EXPECT_EQ(profile.GetInt(QStringLiteral("RenderFaceBit_Draft"), 0), 0x403u);
    // Floats are stored as text with six decimals, so anything finer is lost: 64 becomes
    // 64.000000, and 0.0125 becomes 0.012500 below.
    EXPECT_EQ(profile.GetString(QStringLiteral("MaterialShininess")), QStringLiteral("64.000000"));
    EXPECT_EQ(CSettingsProfile(QStringLiteral("ToolModelRenderingObject")).GetString(QStringLiteral("MakingPrecision")),
              QStringLiteral("0.012500"));
}

TEST_F(ToolModelTest, PartModelsStandAtTheirOffsetFromThePosition)
{
    OwnedModelObject tip(MakeCube({}, 1), Source());
    OwnedModelObject shank(MakeCube({}, 1), Source());
    // The references are taken before Release. The tool then holds the models, so they can still
    // be read through these.
    CQvModel& tipData = tip.Data();
    CQvModel& shankData = shank.Data();
    CRenderingObjectGeometricModel* tipShape = tip.Shape();
    Tool().Set(QStringLiteral("D10"), tip.Release(), shank.Release(), {}, {0, 0, 5}, {0, 0, 20}, {});
    EXPECT_EQ(Tool().GetName(), QStringLiteral("D10"));
    // Set places the parts at once: the position is still the origin, so the model stands at its
    // bare offset.
    EXPECT_EQ(tipData.ModelPosition, TQvVector3f(0, 0, 5));
    Tool().SetPosition(1, 2, 3);
    // Position plus offset: (1, 2, 3) + (0, 0, 5) = (1, 2, 8) for the tip, and 3 + 20 = 23 in z
    // for the shank.
    EXPECT_EQ(tipData.ModelPosition, TQvVector3f(1, 2, 8));
    EXPECT_EQ(shankData.ModelPosition, TQvVector3f(1, 2, 23));
    TQvVector3f min, max;
    ASSERT_TRUE(tipShape->GetBoundingBox(min, max));  // the shape model follows its model
    EXPECT_EQ(min, TQvVector3f(1, 2, 8));
}

TEST_F(ToolModelTest, ClearDeletesThePartsAndSetAgainTakesNewOnes)
{
    // The second round calls Set on a tool that still holds parts, without a Clear in between. The
    // count of two, a model and its shape, shows that new parts replace the old ones and are not
    // added to them.
    for (int round = 0; round < 2; ++round) {
        OwnedModelObject tip(MakeCube({}, 1), Source());
        OwnedModelObject holder(MakeCube({}, 1), Source());
        Tool().Set(QStringLiteral("T"), tip.Release(), {}, holder.Release(), {1, 1, 1}, {}, {0, 0, 50});
        Tool().SetPosition(4, 5, 6);
        ASSERT_EQ(Tool().GetParts(TP_TIP).size(), 2u);
    }
    Tool().Clear();
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(Tool().GetParts(k).empty());
        EXPECT_EQ(Tool().GetOffset(k), TQvVector3f());
    }
    EXPECT_TRUE(Tool().GetName().isEmpty());
    EXPECT_EQ(Tool().GetPosition(), TQvVector3f());
    Tool().SetPosition(1, 1, 1);
    Tool().Clear();  // on an empty tool only the position returns to the origin
    EXPECT_EQ(Tool().GetPosition(), TQvVector3f());
}

TEST_F(ToolModelTest, ResolveGivesThePickToThePartWithTheHitsId)
{
    OwnedModelObject tip(MakeCube({}, 1), Source());
    OwnedModelObject shank(MakeCube({}, 1), Source());
    CRenderingObjectGeometricModel* shankShape = shank.Shape();
    Tool().Set(QStringLiteral("T"), tip.Release(), shank.Release(), {}, {}, {}, {});
    CPickInformation hit;
    // The path is object id, object type, element kind and triangle 3. The count of 4 passed to
    // SetHit leaves the fifth, zero entry of the array out.
    const std::uint32_t names[5] = {static_cast<std::uint32_t>(shankShape->GetObjectId()), ROT_GEOMETRICMODEL,
                                    PEK_FACE, 3};
    hit.SetHit(4, 0, 0x7FFFFFFF, names);
    CPickObject pick;
    // In this mode Draw issues no picture: it compares ids and fills the pick, so it runs here
    // without a context. The tip is there as a wrong candidate.
    Tool().Draw(DM_RESOLVE, &hit, &pick);
    EXPECT_EQ(pick.GetRenderingObject(), shankShape);
    EXPECT_EQ(pick.GetInformation(), hit);
    // The depth is checked by itself, so the test does not depend on whether == compares it.
    EXPECT_EQ(pick.GetInformation().maxDepth, hit.maxDepth);
}
