/*
 * Builds small indexed models and wraps them in rendering objects whose ownership can be handed
 * on. Both builders fill in vertices, triangles and face normals before they call AddGroup, which
 * lists the triangles present at that moment. OwnedModelObject takes such a model, makes a shape
 * for each group and deletes shapes and model itself, unless Release has passed the pointers to
 * the caller.
 */
#include "ModelFixture.h"

namespace {

// Rows 2n and 2n + 1 belong to normal n of the next table, so the two must be changed together.
const int kCubeTriangles[12][3] = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                                   {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
const float kCubeNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};

void AddGroup(CQvModel& model, const char16_t* name)
{
    auto group = std::make_unique<CQvGroup>();
    group->Name = name;
    group->Owner = &model;
    for (std::size_t t = 0; t < model.Triangles.size(); ++t)
        group->TriangleIndices.push_back(static_cast<std::int32_t>(t));
    model.Groups.push_back(std::move(group));
}

}  // namespace

std::unique_ptr<CQvModel> MakeCube(const TQvVector3f& origin, float size)
{
    auto model = std::make_unique<CQvModel>();
    for (int v = 0; v < 8; ++v) {
        // Corner 5 is 101 in binary: moved by size in x and z, not in y.
        model->Vertices.emplace_back(origin.x + float(v & 1) * size, origin.y + float(v >> 1 & 1) * size,
                                     origin.z + float(v >> 2 & 1) * size);
    }
    for (int t = 0; t < 12; ++t) {
        CQvIndexedTriangle triangle;
        for (int c = 0; c < 3; ++c)
            triangle.Vertex[c] = kCubeTriangles[t][c];
        triangle.FaceNormal = t;
        model->Triangles.push_back(triangle);
        const float* n = kCubeNormals[t / 2];
        model->FaceNormals.emplace_back(n[0], n[1], n[2]);
    }
    AddGroup(*model, u"Cube");
    return model;
}

std::unique_ptr<CQvModel> MakeTriangles(const std::vector<TQvVector3f>& corners)
{
    auto model = std::make_unique<CQvModel>();
    // One or two corners left over are ignored: 7 corners give two triangles. Fewer than three
    // give a model with an empty group.
    for (std::size_t t = 0; t + 2 < corners.size(); t += 3) {
        CQvIndexedTriangle triangle;
        for (int c = 0; c < 3; ++c) {
            // The index is read before the push, so it names the vertex added next. Equal corners
            // are not merged.
            triangle.Vertex[c] = static_cast<std::int32_t>(model->Vertices.size());
            model->Vertices.push_back(corners[t + static_cast<std::size_t>(c)]);
        }
        triangle.FaceNormal = static_cast<std::int32_t>(model->FaceNormals.size());
        TQvVector3f n = Cross(corners[t + 1] - corners[t], corners[t + 2] - corners[t]);
        n.Normalize();
        model->FaceNormals.push_back(n);
        model->Triangles.push_back(triangle);
    }
    AddGroup(*model, u"Triangles");
    return model;
}

OwnedModelObject::OwnedModelObject(std::unique_ptr<CQvModel> model, const CRenderingObjectGeometricModel& source)
{
    // Taken first, because model is null after release().
    CQvModel* data = model.get();
    m_model = new CRenderingObjectModel(model.release());
    for (const std::unique_ptr<CQvGroup>& group : data->Groups) {
        auto* shape = new CRenderingObjectGeometricModel(group.get(), source);
        m_model->AddChild(shape);
        m_shapes.push_back(shape);
    }
}

OwnedModelObject::~OwnedModelObject()
{
    // Shapes go before their model, the last one first. After Release the list is empty and the
    // pointer null, so nothing is deleted.
    for (auto shape = m_shapes.rbegin(); shape != m_shapes.rend(); ++shape)
        delete *shape;
    delete m_model;
}

std::vector<CRenderingObject*> OwnedModelObject::Release()
{
    // From here on Model() is null, and Shape() and Data() must not be called.
    std::vector<CRenderingObject*> objects{m_model};
    objects.insert(objects.end(), m_shapes.begin(), m_shapes.end());
    m_shapes.clear();
    m_model = nullptr;
    return objects;
}
