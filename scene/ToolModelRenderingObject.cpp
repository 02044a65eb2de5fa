/*
 * Keeps a tool's three part lists, their offsets and one tool position, and moves, draws, picks
 * and deletes the parts together. Each new tool replaces the old one through Clear, and a model's
 * place is recomputed from its list's offset and the tool position, so nothing accumulates.
 * Picking takes two passes: Draw loads each part's object id as its GL name, and a later resolve
 * pass finds the part by that id.
 */
#include "ToolModelRenderingObject.h"

#include "PickObject.h"
#include "RenderingObjectGeometricModel.h"
#include "RenderingObjectModel.h"
#include "SettingsProfile.h"

#include <GL/gl.h>

namespace {

struct PartMaterial {
    const char* name;
    float ambient[3];
    float diffuse[3];
    float specular[3];
    float shininess;
};

// Row k belongs to the k-th ToolPart. The name serves twice: the template is built with it, and
// its settings are loaded and saved under it.
const PartMaterial kPartMaterials[3] = {
    {"ToolModelDefault1", {0.25f, 0.20725f, 0.20725f}, {1.0f, 0.829f, 0.829f}, {0.296648f, 0.296648f, 0.296648f}, 11},
    {"ToolModelDefault2", {0.1f, 0.18725f, 0.1745f}, {0.396f, 0.74151f, 0.69102f}, {0.297254f, 0.30829f, 0.306678f}, 13},
    {"ToolModelDefault3", {0.19125f, 0.0735f, 0.0225f}, {0.7038f, 0.27048f, 0.0828f}, {0.256777f, 0.137622f, 0.086014f},
     13},
};

std::unique_ptr<CRenderingObjectGeometricModel> MakeTemplate(const PartMaterial& values)
{
    auto part = std::make_unique<CRenderingObjectGeometricModel>(
        QLatin1String(values.name), 1.0f, 10.0f, MakeColorValue(128, 255, 255), MakeColorValue(128, 128, 0),
        MakeColorValue(192, 192, 192), MakeColorValue(0, 255, 255), 3.0f, 1.0f);
    CQvMaterial material;
    for (int i = 0; i < 3; ++i) {
        material.Ambient[i] = values.ambient[i];
        material.Diffuse[i] = values.diffuse[i];
        material.Specular[i] = values.specular[i];
    }
    material.Shininess = values.shininess;
    part->SetMaterial(material);
    return part;
}

}  // namespace

CToolModelRenderingObject::CToolModelRenderingObject()
{
    for (int k = 0; k < 3; ++k)
        m_templates[k] = MakeTemplate(kPartMaterials[k]);
}

CToolModelRenderingObject::~CToolModelRenderingObject()
{
    Clear();
    for (std::unique_ptr<CRenderingObjectGeometricModel>& part : m_templates)
        part.reset();
}

void CToolModelRenderingObject::Clear()
{
    m_name.clear();
    for (std::vector<CRenderingObject*>& list : m_parts)
        DeletePartObjects(list);
    for (TQvVector3f& offset : m_offsets)
        offset = TQvVector3f();
    // The lists are empty by now, so this only stores the origin.
    SetPosition(0.0f, 0.0f, 0.0f);
}

void CToolModelRenderingObject::DeletePartObjects(std::vector<CRenderingObject*>& list)
{
    while (!list.empty()) {
        delete list.back();
        list.pop_back();
    }
}

void CToolModelRenderingObject::Set(const QString& name, std::vector<CRenderingObject*> tipParts,
                                    std::vector<CRenderingObject*> shankParts,
                                    std::vector<CRenderingObject*> holderParts, const TQvVector3f& tipOffset,
                                    const TQvVector3f& shankOffset, const TQvVector3f& holderOffset)
{
    // Clear deletes the objects held so far, so the new lists must not contain any of them.
    Clear();
    m_name = name;
    m_parts[TP_TIP] = std::move(tipParts);
    m_parts[TP_SHANK] = std::move(shankParts);
    m_parts[TP_HOLDER] = std::move(holderParts);
    m_offsets[TP_TIP] = tipOffset;
    m_offsets[TP_SHANK] = shankOffset;
    m_offsets[TP_HOLDER] = holderOffset;
    SetPosition(0.0f, 0.0f, 0.0f);
}

void CToolModelRenderingObject::SetPosition(float x, float y, float z)
{
    m_position = TQvVector3f(x, y, z);
    for (int k = 0; k < 3; ++k) {
        for (CRenderingObject* object : m_parts[k]) {
            // The sum is taken afresh: offset (0, 0, 5) with position (10, 0, 0) puts the model at
            // (10, 0, 5), and a second call with the same position changes nothing.
            if (object->GetType() == ROT_MODEL)
                static_cast<CRenderingObjectModel*>(object)->GetModel()->ModelPosition = m_offsets[k] + m_position;
        }
    }
}

void CToolModelRenderingObject::DeleteDisplayLists(unsigned mask)
{
    for (const std::vector<CRenderingObject*>& list : m_parts)
        for (CRenderingObject* object : list)
            object->DeleteDisplayLists(mask);
}

void CToolModelRenderingObject::Draw(int mode, const CPickInformation* hit, CPickObject* pick)
{
    for (int k = 0; k < 3; ++k) {
        if (!Visible[k])
            continue;
        for (CRenderingObject* object : m_parts[k]) {
            const auto id = static_cast<std::uint32_t>(object->GetObjectId());
            if (mode == DM_RENDER || mode == DM_SELECT) {
                // glLoadName replaces the top of the name stack, so in selection mode the caller
                // must have pushed a name first.
                glLoadName(id);
                object->Draw(mode, false);
            } else if (mode == DM_RESOLVE && hit && pick && hit->nameCount > 0 && hit->names[0] == id) {
                // The id matched here is the one loaded as a name in the DM_SELECT pass; nameCount
                // is tested first, so names[0] of an empty hit is not read.
                pick->SetRenderingObject(object);
                pick->SetInformation(*hit);
            }
        }
    }
}

void CToolModelRenderingObject::LoadSaveSettings(bool save)
{
    for (int k = 0; k < 3; ++k)
        m_templates[k]->LoadSaveSettings(save, QLatin1String(kPartMaterials[k].name));
    CSettingsProfile profile(QStringLiteral("ToolModelRenderingObject"));
    // When loading, a missing or non-finite text leaves the current precision; saving writes six
    // decimals, 0.001 as 0.001000.
    profile.ExchangeReal(save, QStringLiteral("MakingPrecision"), MakingPrecision);
}
