// CManagerRenderingObject: the process-wide owner of the scene's fixed
// objects and drawing switches: the main axis and the corner axis, the
// template "ToolPathDefault" every tool path is copied from, the pointer to
// the object tree that holds the file objects, the drawing and display-list
// switches, the shading mode, the leader-line length and the counter that
// hands out material presets; also the tool model with its three part
// templates and the template "GeometricDefault" every shape model is copied
// from.
#pragma once

#include "ToolModelRenderingObject.h"
#include "core/QvSingleton.h"

#include <cstdint>
#include <memory>

class CRenderingObjectAxis;
class CRenderingObjectGeometricModel;
class CRenderingObjectToolPath;
class CTreeCtrlRenderingObject;

class CManagerRenderingObject : public CQvSingleton<CManagerRenderingObject> {
public:
    // Makes the tool model (its three part templates), the main axis, the
    // corner axis, "ToolPathDefault" and "GeometricDefault", in this order,
    // so their object ids are 0 to 6 in a fresh process.
    CManagerRenderingObject();
    // Deletes the main axis, the corner axis, "ToolPathDefault" and
    // "GeometricDefault", in this order, then the tool model.
    virtual ~CManagerRenderingObject();
    CManagerRenderingObject(const CManagerRenderingObject&) = delete;
    CManagerRenderingObject& operator=(const CManagerRenderingObject&) = delete;


    CRenderingObjectAxis* GetMainAxis() const { return m_mainAxis.get(); }
    CRenderingObjectAxis* GetSubAxis() const { return m_subAxis.get(); }
    CRenderingObjectToolPath* GetToolPathDefault() const { return m_toolPathDefault.get(); }
    CRenderingObjectGeometricModel* GetGeometricDefault() const { return m_geometricDefault.get(); }
    CToolModelRenderingObject& GetToolModel() { return m_toolModel; }

    // Drops the lists of `mask` (DisplayListMask) of every shape model in the
    // object tree, children before their parent, root by root, then of every
    // part of the tool model; tool paths and axes are not touched.
    void UpdateRenderingObjects(unsigned mask);
    // Another mode is stored and drops every face list (UpdateRenderingObjects(4)).
    void SetShadingMode(int mode);

    // The objects' sections ("MainAxis", "SubAxis", "ToolPathDefault",
    // "GeometricDefault", the tool model's), then
    // the section "ManagerRenderingObject" with the switches; true saves.
    // Loading changes the fields only.
    void LoadSaveSettings(bool save);

    // The object tree of the main frame; not owned, null until the frame makes it.
    CTreeCtrlRenderingObject* Tree = nullptr;

    // Drawing switches, each 0 or 1.
    std::uint8_t MovementRendering = 1;  // shape models are shifted by their model's position
    std::uint8_t AxisRenderPoint = 0;
    std::uint8_t AxisRenderLine = 1;
    std::uint8_t AxisRenderLabel = 1;
    std::uint8_t GeometricModelUseDisplayListPoint = 1;
    std::uint8_t GeometricModelUseDisplayListLine = 1;
    std::uint8_t GeometricModelUseDisplayListFace = 1;
    std::uint8_t GeometricModelRenderPoint = 0;
    std::uint8_t GeometricModelRenderLine = 0;
    std::uint8_t GeometricModelRenderFace = 1;
    std::uint8_t GeometricModelRenderLabel = 0;
    // The import gives the next material preset with it (modulo the presets); not stored.
    std::int32_t MaterialCounter = 0;
    // Model units.
    std::int32_t GeometricModelLeaderLineLength = 0;
    std::uint8_t ToolPathUseDisplayListPoint = 1;
    std::uint8_t ToolPathUseDisplayListLine = 1;
    std::uint8_t ToolPathRenderPoint = 0;
    std::uint8_t ToolPathRenderLine = 1;
    std::uint8_t ToolPathRenderLabel = 0;
    // Back faces of opaque shape models are drawn, not culled.
    std::uint8_t GeometricModelRenderBackFace = 1;

    int GetShadingMode() const { return GeometricModelShadingMode; }

private:
    // 1 flat, 2 smooth.
    std::int32_t GeometricModelShadingMode = 2;
    // Made before the objects below: its templates take the first object ids.
    CToolModelRenderingObject m_toolModel;
    std::unique_ptr<CRenderingObjectAxis> m_mainAxis;
    std::unique_ptr<CRenderingObjectAxis> m_subAxis;  // the corner axis
    std::unique_ptr<CRenderingObjectToolPath> m_toolPathDefault;
    std::unique_ptr<CRenderingObjectGeometricModel> m_geometricDefault;
};
