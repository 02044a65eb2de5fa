/*
 * Builds the two axes and the two templates with their default values, and passes these objects
 * and the drawing switches to and from the settings. The constructor makes each template first and
 * then fills it through its setters. SetShadingMode stores a new mode and then calls
 * UpdateRenderingObjects, which drops display lists in the object tree and after that in the tool
 * model. The switches are plain fields that LoadSaveSettings exchanges directly, so loading them
 * drops no list.
 */
#include "ManagerRenderingObject.h"

#include "RenderingObjectAxis.h"
#include "RenderingObjectGeometricModel.h"
#include "RenderingObjectToolPath.h"
#include "SettingsProfile.h"
#include "TreeCtrlRenderingObject.h"

namespace {

// The eight class colours of the templates: by feed rate and by draft angle
// from red to dark blue, by length and by area the reverse.
constexpr ColorValue kWarmToCold[8] = {MakeColorValue(255, 0, 0),   MakeColorValue(255, 128, 0),
                                       MakeColorValue(255, 255, 0), MakeColorValue(0, 255, 0),
                                       MakeColorValue(0, 255, 255), MakeColorValue(128, 128, 255),
                                       MakeColorValue(0, 0, 255),   MakeColorValue(0, 0, 128)};
// The mirror of kWarmToCold: entry i here is entry 7 - i there, so dark blue is 0 here and 7
// there. A colour changed in one table has to be changed in the other to keep the two scales
// alike.
constexpr ColorValue kColdToWarm[8] = {MakeColorValue(0, 0, 128),   MakeColorValue(0, 0, 255),
                                       MakeColorValue(128, 128, 255), MakeColorValue(0, 255, 255),
                                       MakeColorValue(0, 255, 0),   MakeColorValue(255, 255, 0),
                                       MakeColorValue(255, 128, 0), MakeColorValue(255, 0, 0)};

// The values of the template "ToolPathDefault", given through its setters.
void GiveToolPathDefaults(CRenderingObjectToolPath& path)
{
    path.SetMachiningStartPoint({0.0f, 0.0f, 200.0f});
    path.SetRapidFeedrate(16000.0f);
    path.SetArcPrecision(0.001f);
    path.SetLeastInputIncrement(0.001f);
    path.SetLineColorMode(LCM_CODE);
    const ColorValue byCode[4] = {MakeColorValue(255, 0, 0), MakeColorValue(0, 0, 255), MakeColorValue(255, 255, 0),
                                  MakeColorValue(0, 255, 0)};
    for (int i = 0; i < 4; ++i)
        path.SetLineColorCode(i, byCode[i]);
    // One index fills both scales in opposite directions: class 0 is red by feed rate but dark
    // blue by length.
    for (int i = 0; i < 8; ++i) {
        path.SetLineColorFeedrate(i, kWarmToCold[i]);
        path.SetLineColorLength(i, kColdToWarm[i]);
    }
    path.SetCodeColorFlags(0x40F);
    path.SetFeedrateColorFlags(0x4FF);
    path.SetLengthColorFlags(0x4FF);
    // Seven rising borders part the values into eight classes, one for each colour set above; a
    // feed rate of 300, for example, lies between the borders 100 and 500.
    const float feedrateBorders[7] = {50, 100, 500, 1000, 5000, 10000, 15000};
    const float lengthBorders[7] = {0.01f, 0.1f, 1, 10, 100, 1000, 10000};
    path.SetFeedrateColorThresholds(feedrateBorders);
    path.SetLengthColorThresholds(lengthBorders);
}

// The values of the template "GeometricDefault", given through its setters;
// its material stays the default one.
void GiveGeometricDefaults(CRenderingObjectGeometricModel& shape)
{
    shape.SetFaceColorMode(FCM_MATERIAL);
    for (int i = 0; i < 8; ++i) {
        shape.SetFaceColorDraft(i, kWarmToCold[i]);
        shape.SetFaceColorArea(i, kColdToWarm[i]);
    }
    shape.SetDraftColorFlags(0x4FF);
    shape.SetAreaColorFlags(0x4FF);
    // The borders crowd around 90: the class from 90 to 90.001 is only 0.001 wide, while the one
    // from 45 to 89.001 spans about 44.
    const float draftBorders[7] = {0.001f, 45, 89.001f, 90, 90.001f, 135, 179};
    const float areaBorders[7] = {0.01f, 0.1f, 1, 10, 100, 1000, 10000};
    shape.SetDraftColorThresholds(draftBorders);
    shape.SetAreaColorThresholds(areaBorders);
    shape.SetDraftDirection(0.0f, 0.0f, 1.0f);
}

}  // namespace

CManagerRenderingObject::CManagerRenderingObject()
{
    // The member m_toolModel is built before this body runs and its three templates take ids 0 to
    // 2 in a fresh process. The objects made here then take 3 to 6 in the order of the statements,
    // so moving one changes the ids.
    m_mainAxis = std::make_unique<CRenderingObjectAxis>(10.0f, 3.0f, true, 1.0f, 9.0f);
    m_subAxis = std::make_unique<CRenderingObjectAxis>(25.0f, 3.0f, false, 1.0f, 9.0f);
    m_toolPathDefault = std::make_unique<CRenderingObjectToolPath>(
        QStringLiteral("ToolPathDefault"), 10.0f, MakeColorValue(128, 255, 255), MakeColorValue(192, 192, 192),
        MakeColorValue(0, 255, 255), 3.0f, 1.0f);
    GiveToolPathDefaults(*m_toolPathDefault);
    m_geometricDefault = std::make_unique<CRenderingObjectGeometricModel>(
        QStringLiteral("GeometricDefault"), 1.0f, 10.0f, MakeColorValue(128, 255, 255), MakeColorValue(128, 128, 0),
        MakeColorValue(192, 192, 192), MakeColorValue(0, 255, 255), 3.0f, 1.0f);
    GiveGeometricDefaults(*m_geometricDefault);
}

CManagerRenderingObject::~CManagerRenderingObject()
{
    // Explicit resets fix the order; left to themselves, the members would go in reverse order of
    // declaration, "GeometricDefault" first. m_toolModel is declared before them and so is
    // destroyed last, after this body.
    m_mainAxis.reset();
    m_subAxis.reset();
    m_toolPathDefault.reset();
    m_geometricDefault.reset();
}

void CManagerRenderingObject::UpdateRenderingObjects(unsigned mask)
{
    // Without a tree there are no file objects to visit, but the tool model's lists are still
    // dropped.
    if (Tree) {
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->DeleteDisplayListsByType(Tree->topLevelItem(i), ROT_GEOMETRICMODEL, mask);
    }
    m_toolModel.DeleteDisplayLists(mask);
}

void CManagerRenderingObject::SetShadingMode(int mode)
{
    // Setting the mode already in force returns here, so the compiled face lists are kept and need
    // no rebuilding.
    if (mode == GeometricModelShadingMode)
        return;
    GeometricModelShadingMode = mode;
    UpdateRenderingObjects(DL_FACES);
}

void CManagerRenderingObject::LoadSaveSettings(bool save)
{
    // Both axes are of one class, so the section name passed in is what keeps their settings
    // apart.
    m_mainAxis->LoadSaveSettings(save, QStringLiteral("MainAxis"));
    m_subAxis->LoadSaveSettings(save, QStringLiteral("SubAxis"));
    m_toolPathDefault->LoadSaveSettings(save, QStringLiteral("ToolPathDefault"));
    m_geometricDefault->LoadSaveSettings(save, QStringLiteral("GeometricDefault"));
    m_toolModel.LoadSaveSettings(save);
    CSettingsProfile profile(QStringLiteral("ManagerRenderingObject"));
    // Each row binds a key to a reference to the member itself, so the same loop serves loading
    // and saving. A new switch needs only a row here or in the second table.
    const struct {
        const char* name;
        std::uint8_t& flag;
    } flagsBeforeShading[] = {
        {"MovementRendering", MovementRendering},
        {"AxisRenderPoint", AxisRenderPoint},
        {"AxisRenderLine", AxisRenderLine},
        {"AxisRenderLabel", AxisRenderLabel},
        {"GeometricModelRenderPoint", GeometricModelRenderPoint},
        {"GeometricModelRenderLine", GeometricModelRenderLine},
        {"GeometricModelRenderFace", GeometricModelRenderFace},
        {"GeometricModelRenderLabel", GeometricModelRenderLabel},
        {"GeometricModelUseDisplayListPoint", GeometricModelUseDisplayListPoint},
        {"GeometricModelUseDisplayListLine", GeometricModelUseDisplayListLine},
        {"GeometricModelUseDisplayListFace", GeometricModelUseDisplayListFace},
        {"GeometricModelRenderBackFace", GeometricModelRenderBackFace},
    };
    for (const auto& value : flagsBeforeShading)
        profile.ExchangeFlag(save, QLatin1String(value.name), value.flag);
    // Goes to the field itself and not through SetShadingMode, so a loaded mode does not drop the
    // face lists.
    profile.ExchangeInt(save, QStringLiteral("GeometricModelShadingMode"), GeometricModelShadingMode);
    profile.ExchangeInt(save, QStringLiteral("GeometricModelLeaderLineLength"), GeometricModelLeaderLineLength);
    const struct {
        const char* name;
        std::uint8_t& flag;
    } toolPathFlags[] = {
        {"ToolPathRenderPoint", ToolPathRenderPoint},
        {"ToolPathRenderLine", ToolPathRenderLine},
        {"ToolPathRenderLabel", ToolPathRenderLabel},
        {"ToolPathUseDisplayListPoint", ToolPathUseDisplayListPoint},
        {"ToolPathUseDisplayListLine", ToolPathUseDisplayListLine},
    };
    for (const auto& value : toolPathFlags)
        profile.ExchangeFlag(save, QLatin1String(value.name), value.flag);
}
