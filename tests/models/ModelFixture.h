// Small models for the model-object tests: an axis-aligned cube of 12
// triangles (counter-clockwise seen from outside) with one face normal per
// triangle in one group, and a model object with one shape model per group
// copied from a template, as the import builds them.
#pragma once

#include "core/QvModel.h"
#include "scene/RenderingObjectGeometricModel.h"
#include "scene/RenderingObjectModel.h"

#include <memory>
#include <vector>

// Corner v of the cube has the offsets (v & 1, v >> 1 & 1, v >> 2 & 1) x size.
// Triangles in pairs: bottom (-z) 0-1, top (+z) 2-3, -y 4-5, +y 6-7, -x 8-9,
// +x 10-11; the top pair is (4, 5, 7) below the diagonal x = y and (4, 7, 6)
// above it.
std::unique_ptr<CQvModel> MakeCube(const TQvVector3f& origin, float size);

// A model of the given triangles (three vertices each, in order), one group,
// a face normal per triangle.
std::unique_ptr<CQvModel> MakeTriangles(const std::vector<TQvVector3f>& corners);

// A model object and its shape models, deleted children first unless
// released (to a tree or the tool model, which then own them).
class OwnedModelObject {
public:
    OwnedModelObject(std::unique_ptr<CQvModel> model, const CRenderingObjectGeometricModel& source);
    ~OwnedModelObject();
    OwnedModelObject(const OwnedModelObject&) = delete;
    OwnedModelObject& operator=(const OwnedModelObject&) = delete;

    CRenderingObjectModel* Model() const { return m_model; }
    CRenderingObjectGeometricModel* Shape(std::size_t i = 0) const { return m_shapes[i]; }
    CQvModel& Data() const { return *m_model->GetModel(); }
    // The model followed by its shape models; the caller owns them now.
    std::vector<CRenderingObject*> Release();

private:
    CRenderingObjectModel* m_model;
    std::vector<CRenderingObjectGeometricModel*> m_shapes;
};
