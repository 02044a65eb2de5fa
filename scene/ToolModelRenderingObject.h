// CToolModelRenderingObject: a machining tool shown at a point of the scene.
// Three parts, tip, shank and holder, each a list of rendering objects (models
// and their shape models) shifted by its own offset, all moved together to
// the tool position. It also owns the three part templates
// "ToolModelDefault1..3" the tool library copies its parts' attributes from,
// and the precision parts are generated with. A member of the rendering-object
// manager, not of the object tree; the main view draws and picks it while the
// tool-model dialog is open.
#pragma once

#include "core/QvVector3.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CPickInformation;
class CPickObject;
class CRenderingObject;
class CRenderingObjectGeometricModel;

// The three parts, in drawing order.
enum ToolPart { TP_TIP = 0, TP_SHANK = 1, TP_HOLDER = 2 };

class CToolModelRenderingObject {
public:
    // Makes the three templates in the order tip, shank, holder (so their
    // object ids follow each other) with their materials.
    CToolModelRenderingObject();
    // Clear, then the templates.
    virtual ~CToolModelRenderingObject();
    CToolModelRenderingObject(const CToolModelRenderingObject&) = delete;
    CToolModelRenderingObject& operator=(const CToolModelRenderingObject&) = delete;

    // Deletes every part object (each list last to first, so shape models go
    // before the model whose groups they read), empties the name, zeroes the
    // offsets and puts the tool at the origin.
    void Clear();
    // Clear, then takes the name and the parts (owned from now on) with their
    // offsets, and puts the tool at the origin.
    void Set(const QString& name, std::vector<CRenderingObject*> tipParts, std::vector<CRenderingObject*> shankParts,
             std::vector<CRenderingObject*> holderParts, const TQvVector3f& tipOffset,
             const TQvVector3f& shankOffset, const TQvVector3f& holderOffset);
    // Deletes the objects of one part list last to first, so shape models go
    // before the model whose groups they read, and empties it.
    static void DeletePartObjects(std::vector<CRenderingObject*>& list);
    // Stores the position; every model of a part list stands at that list's
    // offset + the position (shape models follow their model).
    void SetPosition(float x, float y, float z);
    // Drops the lists of `mask` of every part object.
    void DeleteDisplayLists(unsigned mask);
    // DM_RENDER, DM_SELECT: each visible opaque part under its object id
    // (a translucent part is not drawn: there is no second pass). DM_RESOLVE:
    // the part whose id is the hit's first name takes the pick.
    void Draw(int mode, const CPickInformation* hit, CPickObject* pick);
    // The templates' sections, then "ToolModelRenderingObject"; true saves.
    void LoadSaveSettings(bool save);

    CRenderingObjectGeometricModel* GetTemplate(int part) const { return m_templates[part].get(); }
    const std::vector<CRenderingObject*>& GetParts(int part) const { return m_parts[part]; }
    const QString& GetName() const { return m_name; }
    const TQvVector3f& GetPosition() const { return m_position; }
    const TQvVector3f& GetOffset(int part) const { return m_offsets[part]; }

    // The chord tolerance the tool-model building generates parts with.
    float MakingPrecision = 0.001f;
    // Tip, shank, holder: drawn and picked only while set.
    std::uint8_t Visible[3] = {1, 1, 1};

private:
    std::array<std::unique_ptr<CRenderingObjectGeometricModel>, 3> m_templates;  // tip, shank, holder
    QString m_name;                                 // the tool's name in the tool library
    std::array<std::vector<CRenderingObject*>, 3> m_parts;  // owned
    TQvVector3f m_position;                         // the point the tool stands on
    TQvVector3f m_offsets[3];                       // tip, shank, holder
};
