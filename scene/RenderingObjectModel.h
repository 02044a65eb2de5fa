// CRenderingObjectModel: one imported triangle model in the object tree. It
// owns its CQvModel and knows its shape-model children (one per group), which
// do all the drawing and picking; it passes its state on to them, reports the
// union of their extents and carries the operations that change or measure
// the whole model: translate, rotate about a line, scale, volume and
// projected outline. The children are owned by the object tree (as items
// under the model's item), not by this object.
#pragma once

#include "RenderingObject.h"
#include "core/PolygonWithHoles.h"
#include "core/QvModel.h"

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CRenderingObjectGeometricModel;

class CRenderingObjectModel : public CRenderingObject {
public:
    // Takes ownership of `model`; empty name, zero attributes, no children.
    explicit CRenderingObjectModel(CQvModel* model);
    // Deletes the model; the children stay (their items own them) but forget
    // this object.
    ~CRenderingObjectModel() override;

    int GetType() const override { return ROT_MODEL; }
    // Another state is stored and passed on to every child.
    void SetState(int state) override;
    // The union of the children's boxes; false when no child has one (no
    // children, or none with a live triangle), min and max then unchanged.
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) override;
    QString GetInformation() override { return QString(); }
    bool GetPickPoint(const CPickInformation&, TQvVector3f&, int, int) const override { return false; }
    bool GetPickLineVertices(const CPickInformation&, std::vector<TQvVector3f>&) const override { return false; }
    bool GetPickTriangle(const CPickInformation&, TQvVector3f[3]) const override { return false; }
    void DrawPickedElement(const CPickInformation&) const override {}
    void DrawPoints(int) override {}
    void DrawLines(int) override {}
    void DrawFaces(int, bool) override {}
    void DrawLabel(int) override {}

    CQvModel* GetModel() const { return m_model.get(); }

    // The child set, ordered by address; not owned.
    const std::set<CRenderingObjectGeometricModel*, std::less<>>& GetChildren() const { return m_children; }
    void AddChild(CRenderingObjectGeometricModel* child);
    // A child going away takes itself out of the set.
    void RemoveChild(CRenderingObjectGeometricModel* child);
    bool HasChild(const CRenderingObject* object) const;
    // Every child computes its box afresh at its next request.
    void ClearChildBoxes();

    // Each returns false with the model unchanged when the transform cannot
    // be built, or when it would take a point or normal that is finite out of
    // the float range: every matrix is made and every image checked before
    // any vector is written. After a change the children's boxes and every
    // shape model's lists are dropped.
    // Vertices only: the normals keep their directions.
    bool Translate(const TQvVector3f& v);
    // About the line from p0 through p1, right-handed, in degrees; normals
    // turn with the vertices.
    bool Rotate(const TQvVector3f& p0, const TQvVector3f& p1, float angleDegrees);
    // About the origin; factors of 0 or less are refused.
    bool Scale(float factor);

    // The enclosed volume of a closed model; false (and 0) for an open one.
    bool CalcVolume(float* volume);
    // The outline of the model seen from +Z, on cells of `pitch`.
    bool CalcProjectedOutline(double pitch, std::vector<PolygonWithHoles>& outline);

private:
    // The model changed: children's boxes and all shape-model lists go.
    void AfterChange();

    std::unique_ptr<CQvModel> m_model;
    // Not owned; ordered by address (looked up by any rendering-object pointer).
    std::set<CRenderingObjectGeometricModel*, std::less<>> m_children;
};
