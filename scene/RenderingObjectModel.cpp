/*
 * Moves, turns, scales and measures a triangle model by working straight on its vertex and normal
 * lists. The transforms share one order: make the matrix, check that the lists stay finite, write
 * them, then call AfterChange, because boxes and display lists made from the old coordinates no
 * longer fit. The link to the children is two-way, so AddChild and RemoveChild change the set and
 * the child's parent pointer together. No box is kept here: each request merges the children's
 * boxes.
 */
#include "RenderingObjectModel.h"

#include "ManagerRenderingObject.h"
#include "RenderingObjectGeometricModel.h"
#include "core/Geometry.h"
#include "core/MeshMeasures.h"
#include "core/ProjectedOutline.h"
#include "core/QvNcCode.h"

namespace {

constexpr double kPi = 3.141592653589793;

Matrix4d Identity()
{
    Matrix4d m;
    m.m[0] = m.m[5] = m.m[10] = m.m[15] = 1.0;
    return m;
}

Matrix4d Translation(double x, double y, double z)
{
    Matrix4d m = Identity();
    // Elements 3, 7 and 11 are the last column of a row-major matrix, so in a product the
    // right-hand factor acts on a point first.
    m.m[3] = x;
    m.m[7] = y;
    m.m[11] = z;
    return m;
}

}  // namespace

CRenderingObjectModel::CRenderingObjectModel(CQvModel* model)
    : CRenderingObject(QString(), 0.0f, 0.0f, 0.0f, 0.0f, 0, 0, 0, 0), m_model(model)
{
}

CRenderingObjectModel::~CRenderingObjectModel()
{
    // The children outlive this object, so a parent pointer left in place would dangle.
    for (CRenderingObjectGeometricModel* child : m_children)
        child->SetParentModel(nullptr);
    m_children.clear();
    m_model.reset();
}

void CRenderingObjectModel::SetState(int state)
{
    if (state == GetState())
        return;
    CRenderingObject::SetState(state);
    for (CRenderingObjectGeometricModel* child : m_children)
        child->SetState(state);
}

bool CRenderingObjectModel::GetBoundingBox(TQvVector3f& min, TQvVector3f& max)
{
    bool found = false;
    TQvVector3f boxMin, boxMax;
    for (CRenderingObjectGeometricModel* child : m_children) {
        TQvVector3f childMin, childMax;
        if (!child->GetBoundingBox(childMin, childMax))
            continue;
        // The first box is copied, not merged into a zero one, which would pull in the origin:
        // children spanning 5 to 6 and 8 to 9 in x give 5 to 9, not 0 to 9.
        if (!found) {
            boxMin = childMin;
            boxMax = childMax;
            found = true;
        } else {
            CQvNcCode::ExtendBox(boxMin, boxMax, childMin);
            CQvNcCode::ExtendBox(boxMin, boxMax, childMax);
        }
    }
    if (found) {
        min = boxMin;
        max = boxMax;
    }
    return found;
}

void CRenderingObjectModel::AddChild(CRenderingObjectGeometricModel* child)
{
    m_children.insert(child);
    child->SetParentModel(this);
}

void CRenderingObjectModel::RemoveChild(CRenderingObjectGeometricModel* child)
{
    // The parent pointer is cleared only for a child that was in this set; one that belongs to
    // another model keeps its link.
    if (m_children.erase(child))
        child->SetParentModel(nullptr);
}

bool CRenderingObjectModel::HasChild(const CRenderingObject* object) const
{
    return m_children.find(object) != m_children.end();
}

void CRenderingObjectModel::ClearChildBoxes()
{
    for (CRenderingObjectGeometricModel* child : m_children)
        child->ClearBoundingBox();
}

void CRenderingObjectModel::AfterChange()
{
    ClearChildBoxes();
    if (CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance())
        manager->UpdateRenderingObjects(DL_ALL);
}

bool CRenderingObjectModel::Translate(const TQvVector3f& v)
{
    if (v.x * v.x + v.y * v.y + v.z * v.z == 0.0f)
        return true;
    const Matrix4d matrix = Translation(v.x, v.y, v.z);
    if (!TransformKeepsPointsFinite(m_model->Vertices, &matrix))
        return false;
    TransformPoints(m_model->Vertices, &matrix);
    AfterChange();
    return true;
}

bool CRenderingObjectModel::Rotate(const TQvVector3f& p0, const TQvVector3f& p1, float angleDegrees)
{
    // Equal points give no axis, so this fails even for an angle of 0.
    if (p1 == p0)
        return false;
    if (angleDegrees == 0.0f)
        return true;
    // Both matrices are made before any vector turns, so a failure leaves
    // normals and vertices as they were.
    const Point3d axis{double(p1.x) - p0.x, double(p1.y) - p0.y, double(p1.z) - p0.z};
    Matrix4d rotation;
    if (!MakeRotationMatrix4d(axis, &rotation, angleDegrees * kPi / 180.0))
        return false;
    // The line is shifted to the origin, turned there and shifted back. For the line through (10,
    // 0, 0) along +Z and 90 degrees, (11, 0, 0) goes to (1, 0, 0), (0, 1, 0) and then (10, 1, 0).
    // Normals are directions, so they take the rotation alone.
    const Matrix4d toOrigin = Translation(-double(p0.x), -double(p0.y), -double(p0.z));
    const Matrix4d back = Translation(p0.x, p0.y, p0.z);
    Matrix4d aboutLine;
    if (!MultiplyMatrix4d(&rotation, &toOrigin, &aboutLine) || !MultiplyMatrix4d(&back, &aboutLine, &aboutLine))
        return false;
    // Far from the line the turned vertices can leave the float range: every
    // list is checked before any is written.
    if (!TransformKeepsPointsFinite(m_model->FaceNormals, &rotation)
        || !TransformKeepsPointsFinite(m_model->VertexNormals, &rotation)
        || !TransformKeepsPointsFinite(m_model->Vertices, &aboutLine))
        return false;
    TransformPoints(m_model->FaceNormals, &rotation);
    TransformPoints(m_model->VertexNormals, &rotation);
    TransformPoints(m_model->Vertices, &aboutLine);
    AfterChange();
    return true;
}

bool CRenderingObjectModel::Scale(float factor)
{
    if (factor <= 0.0f)
        return false;
    if (factor == 1.0f)
        return true;
    Matrix4d matrix = Identity();
    // One positive factor on all three axes leaves directions as they are, so the normals need no
    // rewriting.
    matrix.m[0] = matrix.m[5] = matrix.m[10] = factor;
    if (!TransformKeepsPointsFinite(m_model->Vertices, &matrix))
        return false;
    TransformPoints(m_model->Vertices, &matrix);
    AfterChange();
    return true;
}

bool CRenderingObjectModel::CalcVolume(float* volume)
{
    if (!volume)
        return false;
    *volume = 0.0f;
    // The volume is already 0 here, so a refusal does not leave an old value with the caller. Only
    // the returned flag counts; the listed edges are dropped.
    std::vector<OpenEdge> openEdges;
    if (!ListOpenEdges(m_model.get(), openEdges))
        return false;
    return CalcMeshVolume(m_model.get(), volume);
}

bool CRenderingObjectModel::CalcProjectedOutline(double pitch, std::vector<PolygonWithHoles>& outline)
{
    outline.clear();
    return TraceProjectedOutlineByPitch(m_model.get(), outline, pitch);
}
