/*
 * Draws one group of an indexed model's triangles as points, lines and faces, coloured plainly, by
 * material, or in eight bands by angle or area. A group holds positions; TriangleAt turns a
 * position into a live triangle, and the colour class then decides whether it is shown. Rendering
 * collects the shown triangles into vertex arrays that may be kept in display lists, so setters
 * that change the content drop those lists. Selection sends each element under a stack of names,
 * and the picking methods read the same names back into corners. Bounding box and pick blocks are
 * cached without the model's offset.
 */
#include "RenderingObjectGeometricModel.h"

#include "ManagerPickObject.h"
#include "ManagerRenderingObject.h"
#include "PrintfText.h"
#include "RenderingObjectModel.h"
#include "SettingsProfile.h"
#include "WindowProjection.h"
#include "core/QvNcCode.h"
#include "platform/TerminationRequest.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// No begin-end block grows without bound.
constexpr std::size_t kPointLineRestart = 10000;
// Both limits count triangles, not vertices: a range holds at most 30000 point vertices, 60000
// line vertices or 150000 face vertices.
constexpr std::size_t kFaceRestart = 50000;

constexpr double kPi = 3.141592653589793;

// Gives the index of the first border above the value, or 7 when there is none. A value equal to a
// border belongs to the next class: with borders 10, 20, 30 and so on, 9.9 gives 0 and 10 gives 1.
// The borders are expected in ascending order, because a border not above an earlier one leaves
// its class empty.
int ClassByBorders(float value, const float borders[7])
{
    for (int k = 0; k < 7; ++k) {
        if (value < borders[k])
            return k;
    }
    return 7;
}

// The result can be null, so callers test it before reading a setting.
const CManagerRenderingObject* Manager()
{
    return CManagerRenderingObject::GetInstance();
}

// Reads one switch of the manager through a pointer to member. Without a manager every switch
// counts as off, so callers need no null test of their own.
bool ManagerSwitch(std::uint8_t CManagerRenderingObject::*flag)
{
    const CManagerRenderingObject* manager = Manager();
    return manager && manager->*flag;
}

// Compares exactly, without a tolerance, and leaves out the fourth channel, which belongs to the
// face alpha and not to the material a user edits.
bool SameRgb(const float a[4], const float b[4])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Passes the address of x, so x, y and z must lie next to each other as floats in TQvVector3f.
void Vertex(const TQvVector3f& p)
{
    glVertex3fv(&p.x);
}

// Which of a triangle's corners and edges are drawn: corner 0 always, corner
// 1 when it differs from corner 0, corner 2 when it differs from both; edge 0
// when corners 0 and 1 differ, edge 1 when corner 2 differs from both, edge 2
// only with both; the face only without two equal corners.
struct TriangleParts {
    bool corner[3];
    bool edge[3];
    bool face;
};

// Compares vertex indices, not positions: two different vertices at the same place count as
// different corners. A triangle (5, 5, 9) has corners 0 and 2 and just edge 1, from 5 to 9; (5, 9,
// 5) has corners 0 and 1 and just edge 0. A collapsed triangle thus gives its one remaining edge
// once, and (5, 5, 5) gives a single point.
TriangleParts PartsOf(const CQvIndexedTriangle& t)
{
    const std::int32_t* v = t.Vertex;
    const bool second = v[1] != v[0];
    const bool third = v[2] != v[0] && v[2] != v[1];
    return {{true, second, third}, {second, third, second && third}, second && third};
}

// A new range (draw call) of `primitive` at the start and after every
// `every` triangles: the blocks of immediate drawing, kept as array ranges.
void RangeEvery(std::size_t every, GLenum primitive, std::size_t& drawn, CGlVertexArrays& arrays)
{
    // The count before the increment is tested, so the first triangle opens a range before any
    // vertex is added. Callers must come here before adding a triangle's vertices.
    if (drawn++ % every == 0)
        arrays.BeginRange(primitive);
}

}  // namespace

// Starts with an empty group of its own, which the destructor deletes. The material and the colour
// tables have no alpha from the base constructor, so SetFaceAlpha is forced although the value is
// the one already stored.
CRenderingObjectGeometricModel::CRenderingObjectGeometricModel(const QString& name, float faceAlpha,
                                                               float fontSize, ColorValue pointColor,
                                                               ColorValue lineColor, ColorValue faceColor,
                                                               ColorValue fontColor, float pointSize,
                                                               float lineWidth)
    : CRenderingObject(name, pointSize, lineWidth, faceAlpha, fontSize, pointColor, lineColor, faceColor,
                       fontColor),
      m_label(std::make_unique<COGLJText>(GetFontFaceName(), fontSize, 2)),
      m_group(new CQvGroup),
      m_ownsGroup(true)
{
    SetFaceAlpha(faceAlpha, true);
    m_label->SetText(name);
}

// Wraps an existing group and takes the display settings from another object. The group is deleted
// with this object just when it has no Owner at this moment; the answer is kept, so a later change
// of Owner does not alter it. The group keeps its own material colours, and its alpha is
// overwritten by that of the source.
CRenderingObjectGeometricModel::CRenderingObjectGeometricModel(CQvGroup* group,
                                                               const CRenderingObjectGeometricModel& source)
    : CRenderingObject(QString::fromStdU16String(group->Name), source.GetPointSize(), source.GetLineWidth(),
                       source.GetFaceAlpha(), source.GetFontSize(), source.GetPointColor(),
                       source.GetLineColor(), source.GetFaceColor(), source.GetFontColor()),
      m_label(std::make_unique<COGLJText>(GetFontFaceName(), source.GetFontSize(), 2)),
      m_group(group),
      m_ownsGroup(group->Owner == nullptr),
      m_faceColorMode(source.m_faceColorMode),
      m_renderFaceBitDraft(source.m_renderFaceBitDraft),
      m_renderFaceBitArea(source.m_renderFaceBitArea)
{
    // Each table is 8 colours of 4 bytes, copied as one run of 32.
    std::copy(&source.m_faceColorDraft[0][0], &source.m_faceColorDraft[0][0] + 32, &m_faceColorDraft[0][0]);
    std::copy(&source.m_faceColorArea[0][0], &source.m_faceColorArea[0][0] + 32, &m_faceColorArea[0][0]);
    std::copy(source.m_draftBorder, source.m_draftBorder + 7, m_draftBorder);
    std::copy(source.m_areaBorder, source.m_areaBorder + 7, m_areaBorder);
    std::copy(source.m_vectorDraft, source.m_vectorDraft + 3, m_vectorDraft);
    // Forced, as the base already holds this alpha and an unforced call would return before
    // reaching the group's material.
    SetFaceAlpha(source.GetFaceAlpha(), true);
    // A group without live triangles leaves an all-zero box here, which GetBoundingBox takes as a
    // reason to compute again.
    UpdateBoundingBox();
    m_label->SetText(GetName());
}

// Leaves the parent model first, while the label and the group still exist, so RemoveChild gets an
// object that is still complete at this level. A group that belongs to someone else is left alone.
CRenderingObjectGeometricModel::~CRenderingObjectGeometricModel()
{
    if (m_parentModel)
        m_parentModel->RemoveChild(this);
    m_label.reset();
    if (m_ownsGroup)
        delete m_group;
}

// The label keeps its own copy of the text, so it is renewed together with the name. It must read
// the name before the move hands it to the base.
void CRenderingObjectGeometricModel::SetName(QString name)
{
    if (name == GetName())
        return;
    m_label->SetText(name);
    CRenderingObject::SetName(std::move(name));
}

// The unchanged test is done here, so the base is called with force set. The tables are written
// afterwards because they read the alpha back from the base.
void CRenderingObjectGeometricModel::SetFaceAlpha(float alpha, bool force)
{
    if (!force && alpha == GetFaceAlpha())
        return;
    CRenderingObject::SetFaceAlpha(alpha, true);
    WriteFaceAlphaIntoTables();
}

// Spreads the one face alpha to the places drawing reads it from: the three material colours and
// the fourth byte of all sixteen band colours.
void CRenderingObjectGeometricModel::WriteFaceAlphaIntoTables()
{
    const float alpha = GetFaceAlpha();
    if (m_group) {
        m_group->Material.Ambient[3] = alpha;
        m_group->Material.Diffuse[3] = alpha;
        m_group->Material.Specular[3] = alpha;
    }
    // Adding 0.5 before the cut rounds to the nearest byte: alpha 0.5 gives 127.5 + 0.5 = 128, and
    // 1 gives 255. The alpha has to lie between 0 and 1 to fit the byte.
    const std::uint8_t byte = static_cast<std::uint8_t>(static_cast<int>(alpha * 255 + 0.5));
    for (int i = 0; i < 8; ++i) {
        m_faceColorDraft[i][3] = byte;
        m_faceColorArea[i][3] = byte;
    }
}

// Selected and highlighted states win over the colour mode. Otherwise material mode turns lighting
// on, and the remaining modes set the plain face colour, which the band modes then replace
// triangle by triangle from their arrays. Called inside the attribute push of DrawFaces, whose pop
// turns lighting back to what it was.
void CRenderingObjectGeometricModel::ApplyFaceColor()
{
    const CManagerPickObject* picks = CManagerPickObject::GetInstance();
    if (GetState() == ROS_SELECTED && picks) {
        glColor3ubv(picks->GetSelectedColor());
    } else if (GetState() == ROS_HIGHLIGHTED && picks) {
        glColor3ubv(picks->GetHighlightedColor());
    } else if (m_faceColorMode != FCM_MATERIAL) {
        glColor4fv(GetFaceColorChannels());
    } else {
        const CQvMaterial& material = m_group->Material;
        glEnable(GL_LIGHTING);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, material.Ambient);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, material.Diffuse);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, material.Specular);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.Shininess);
    }
}

// The checked way from a position in the group to a triangle of the model. It gives null without a
// model, for a position past the end, for an entry outside the model's triangles (such as the -1
// of a removed one) and for a deleted triangle. The pointer leads into the model's vector and
// holds until that vector is changed.
const CQvIndexedTriangle* CRenderingObjectGeometricModel::TriangleAt(std::size_t position) const
{
    const CQvModel* model = GetModel();
    if (!model || position >= m_group->TriangleIndices.size())
        return nullptr;
    const std::int32_t index = m_group->TriangleIndices[position];
    if (index < 0 || static_cast<std::size_t>(index) >= model->Triangles.size())
        return nullptr;
    const CQvIndexedTriangle& triangle = model->Triangles[static_cast<std::size_t>(index)];
    return triangle.IsDeleted() ? nullptr : &triangle;
}

// Gives the class along with the triangle, so face drawing need not work out the angle or area a
// second time. A triangle hidden by the filter comes back as null but with its class.
CRenderingObjectGeometricModel::ShownTriangle CRenderingObjectGeometricModel::ShownTriangleAt(
    std::size_t position) const
{
    const CQvIndexedTriangle* triangle = TriangleAt(position);
    if (!triangle)
        return {nullptr, kNoColorClass};
    const int colorClass = GetColorClass(position);
    return {PassesColorFilter(colorClass) ? triangle : nullptr, colorClass};
}

// Nothing is checked here: the triangle should come from TriangleAt, which proves that a model
// exists, and its vertex indices must be valid. The result is without the draw offset.
const TQvVector3f& CRenderingObjectGeometricModel::Corner(const CQvIndexedTriangle& triangle, int corner) const
{
    return GetModel()->Vertices[static_cast<std::size_t>(triangle.Vertex[corner])];
}

// Drawing, bounding box, label and picked corners all take the offset from here, so they agree on
// where the model stands. With movement switched off it is zero, whatever position the model has.
TQvVector3f CRenderingObjectGeometricModel::GetDrawOffset() const
{
    const CQvModel* model = GetModel();
    if (!model || !ManagerSwitch(&CManagerRenderingObject::MovementRendering))
        return {};
    return model->ModelPosition;
}

// An all-zero box stands for one not yet computed, so the next GetBoundingBox measures again. The
// pick blocks hold boxes made from the same corners and go with it.
void CRenderingObjectGeometricModel::ClearBoundingBox()
{
    m_pickBlocks.Drop();
    m_boxMin = TQvVector3f();
    m_boxMax = TQvVector3f();
}

// Measures the live triangles, including those hidden by the colour filter, in the model's own
// coordinates. Returns false when there is no live triangle or the program is asked to end; the
// box is all zero in both cases.
bool CRenderingObjectGeometricModel::UpdateBoundingBox()
{
    bool found = false;
    TQvVector3f min, max;
    CTerminationPoll poll;
    for (std::size_t i = 0; m_group && i < m_group->TriangleIndices.size(); ++i) {
        // Once the program is asked to end the box stays uncomputed.
        if (poll.Requested()) {
            m_boxMin = m_boxMax = TQvVector3f();
            return false;
        }
        const CQvIndexedTriangle* triangle = TriangleAt(i);
        if (!triangle)
            continue;
        for (int c = 0; c < 3; ++c) {
            const TQvVector3f& p = Corner(*triangle, c);
            // The first corner sets both ends of the box. Starting from zero would pull the origin
            // into it: corners at x 5 and 7 must give 5 to 7, not 0 to 7.
            if (!found) {
                min = max = p;
                found = true;
            } else {
                CQvNcCode::ExtendBox(min, max, p);
            }
        }
    }
    m_boxMin = min;
    m_boxMax = max;
    return found;
}

bool CRenderingObjectGeometricModel::GetBoundingBox(TQvVector3f& min, TQvVector3f& max)
{
    // An all-zero box is computed afresh, so a group whose box is the origin
    // itself is still told apart from one without live triangles.
    const TQvVector3f zero;
    if (m_boxMin == zero && m_boxMax == zero && !UpdateBoundingBox())
        return false;
    // The offset is added on the way out and not stored, so the cached box stays valid while the
    // model moves. On failure above, min and max are left as the caller had them.
    const TQvVector3f offset = GetDrawOffset();
    min = m_boxMin + offset;
    max = m_boxMax + offset;
    return true;
}

// The result of GetBoundingBox is not needed: without a box, the zeros of min and max are printed.
// The triangle count is the number of entries in the group, including any whose triangle
// TriangleAt would refuse.
QString CRenderingObjectGeometricModel::GetInformation()
{
    TQvVector3f min, max;
    GetBoundingBox(min, max);
    QString text = AppendCrLf(RenderingObjectInfoHeader(GetName()));
    text += PrintfText("MAX : ( %9.4lf, %9.4lf, %9.4lf )\r\n", double(max.x), double(max.y), double(max.z));
    text += PrintfText("min : ( %9.4lf, %9.4lf, %9.4lf )\r\n", double(min.x), double(min.y), double(min.z));
    text += PrintfText("三角形数 : %d\r\n", static_cast<int>(m_group->TriangleIndices.size()));
    return text;
}

// Hands out the colours with alpha 1, since the alpha stored in the group's material is a copy of
// the face alpha and not part of the material as callers see it.
void CRenderingObjectGeometricModel::GetMaterial(CQvMaterial& material) const
{
    const CQvMaterial& own = m_group->Material;
    for (int i = 0; i < 3; ++i) {
        material.Ambient[i] = own.Ambient[i];
        material.Diffuse[i] = own.Diffuse[i];
        material.Specular[i] = own.Specular[i];
    }
    material.Ambient[3] = material.Diffuse[3] = material.Specular[3] = 1.0f;
    material.Shininess = own.Shininess;
}

// Ignores the alpha of the given material, so the face alpha stays in force. Equal values return
// early and keep the compiled faces; points and lines do not use the material, so their lists
// stay.
void CRenderingObjectGeometricModel::SetMaterial(const CQvMaterial& material)
{
    CQvMaterial& own = m_group->Material;
    if (SameRgb(own.Ambient, material.Ambient) && SameRgb(own.Diffuse, material.Diffuse)
        && SameRgb(own.Specular, material.Specular) && own.Shininess == material.Shininess)
        return;
    std::copy(material.Ambient, material.Ambient + 3, own.Ambient);
    std::copy(material.Diffuse, material.Diffuse + 3, own.Diffuse);
    std::copy(material.Specular, material.Specular + 3, own.Specular);
    own.Shininess = material.Shininess;
    DeleteDisplayLists(DL_FACES);
}

// Measures against a default-constructed material. Alpha is left out, or every translucent object
// would count as modified.
bool CRenderingObjectGeometricModel::IsMaterialModified() const
{
    if (!m_group)
        return false;
    const CQvMaterial standard;
    const CQvMaterial& own = m_group->Material;
    return !SameRgb(own.Ambient, standard.Ambient) || !SameRgb(own.Diffuse, standard.Diffuse)
           || !SameRgb(own.Specular, standard.Specular) || own.Shininess != standard.Shininess;
}

// Drops the point and line lists too: the band modes hide triangles by class, and that filter
// applies to all three parts.
void CRenderingObjectGeometricModel::SetFaceColorMode(int mode)
{
    if (mode == m_faceColorMode)
        return;
    m_faceColorMode = mode;
    DeleteDisplayLists(DL_ALL);
}

ColorValue CRenderingObjectGeometricModel::GetFaceColorDraft(int i) const
{
    return ColorValueOf(m_faceColorDraft[i]);
}

ColorValue CRenderingObjectGeometricModel::GetFaceColorArea(int i) const
{
    return ColorValueOf(m_faceColorArea[i]);
}

// Just the face list goes, and that when AssignColorValue reports true: a band colour does not
// alter which triangles are shown, and points and lines do not use it.
void CRenderingObjectGeometricModel::SetFaceColorDraft(int i, ColorValue color)
{
    // The alpha byte (the fourth) follows FaceAlpha and is left alone.
    if (AssignColorValue(color, m_faceColorDraft[i]))
        DeleteDisplayLists(DL_FACES);
}

void CRenderingObjectGeometricModel::SetFaceColorArea(int i, ColorValue color)
{
    // The alpha byte (the fourth) follows FaceAlpha and is left alone.
    if (AssignColorValue(color, m_faceColorArea[i]))
        DeleteDisplayLists(DL_FACES);
}

// Bit k of the mask shows class k, so mask 5 shows classes 0 and 2. kNoClassBit stays set whatever
// the caller passes.
void CRenderingObjectGeometricModel::SetDraftColorFlags(std::uint32_t mask)
{
    m_renderFaceBitDraft = mask | kNoClassBit;
    DeleteDisplayLists(DL_ALL);
}

void CRenderingObjectGeometricModel::SetAreaColorFlags(std::uint32_t mask)
{
    m_renderFaceBitArea = mask | kNoClassBit;
    DeleteDisplayLists(DL_ALL);
}

// Takes seven borders for eight classes, in degrees. Moving a border can change a triangle's
// colour as well as its visibility, hence all lists.
void CRenderingObjectGeometricModel::SetDraftColorThresholds(const float borders[7])
{
    std::copy(borders, borders + 7, m_draftBorder);
    DeleteDisplayLists(DL_ALL);
}

// The borders are areas, not squared or doubled ones; GetColorClass does the scaling.
void CRenderingObjectGeometricModel::SetAreaColorThresholds(const float borders[7])
{
    std::copy(borders, borders + 7, m_areaBorder);
    DeleteDisplayLists(DL_ALL);
}

// The direction may have any length, as GetDraftAngle divides by it. All zeros mean the Z axis.
void CRenderingObjectGeometricModel::SetDraftDirection(float x, float y, float z)
{
    m_vectorDraft[0] = x;
    m_vectorDraft[1] = y;
    m_vectorDraft[2] = z;
    DeleteDisplayLists(DL_ALL);
}

// Gives the angle between face normal and draft direction in degrees, 0 to 180. Direction (0, 0,
// 2) with normal (0, 0, 1) gives 2 / 2 = 1 and so 0 degrees; normal (1, 0, 0) gives 90 and (0, 0,
// -1) gives 180. The normal is not normalised here, so it must have unit length. A triangle
// without a valid normal keeps n at zero and gets 90 degrees.
double CRenderingObjectGeometricModel::GetDraftAngle(std::size_t position) const
{
    const CQvIndexedTriangle* triangle = TriangleAt(position);
    const CQvModel* model = GetModel();
    TQvVector3f n;
    if (triangle && triangle->FaceNormal >= 0
        && static_cast<std::size_t>(triangle->FaceNormal) < model->FaceNormals.size())
        n = model->FaceNormals[static_cast<std::size_t>(triangle->FaceNormal)];
    const TQvVector3f d(m_vectorDraft[0], m_vectorDraft[1], m_vectorDraft[2]);
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    // With a zero direction this stands: n.z is the cosine against +Z, and the division by a zero
    // length is avoided.
    double c = n.z;
    if (squared != 0.0f)
        c = static_cast<double>(d.x * n.x + d.y * n.y + d.z * n.z) / d.Length();
    // Rounding can push the cosine slightly past 1, where acos gives NaN; NaN is below no border
    // and would land in class 7.
    c = std::clamp(c, -1.0, 1.0);
    return std::acos(c) / kPi * 180.0;
}

// Classes run from 0 to 7 in the band modes; the single and material modes have none. Any other
// mode gives 1, which PassesColorFilter then refuses, so such a mode shows no triangle.
int CRenderingObjectGeometricModel::GetColorClass(std::size_t position) const
{
    switch (m_faceColorMode) {
    case FCM_DRAFT:
        return ClassByBorders(static_cast<float>(GetDraftAngle(position)), m_draftBorder);
    case FCM_AREA: {
        const CQvIndexedTriangle* triangle = TriangleAt(position);
        if (!triangle)
            return 7;
        const TQvVector3f& p0 = Corner(*triangle, 0);
        // The cross product is twice the area long, so its square is four times the squared area,
        // and comparing with 4 * border * border needs no root. Legs 3 and 4 give 12 and 144: a
        // border of 7 gives 196 and takes the triangle, while a border of 6 gives exactly 144 and
        // leaves it for the next class.
        const TQvVector3f c = Cross(Corner(*triangle, 2) - p0, Corner(*triangle, 1) - p0);
        const float squared = c.x * c.x + c.y * c.y + c.z * c.z;
        for (int k = 0; k < 7; ++k) {
            if (squared < 4.0f * m_areaBorder[k] * m_areaBorder[k])
                return k;
        }
        return 7;
    }
    case FCM_SINGLE:
    case FCM_MATERIAL:
        return kNoColorClass;
    default:
        return 1;
    }
}

// A triangle without a class passes. In the band modes the shift binds before the &, so bit number
// colorClass is tested.
bool CRenderingObjectGeometricModel::PassesColorFilter(int colorClass) const
{
    if (colorClass == kNoColorClass)
        return true;
    if (m_faceColorMode == FCM_DRAFT)
        return (m_renderFaceBitDraft >> colorClass & 1u) != 0;
    if (m_faceColorMode == FCM_AREA)
        return (m_renderFaceBitArea >> colorClass & 1u) != 0;
    // Reached in an unknown colour mode, whose triangles carry a class but have no mask.
    return false;
}

// A vertex shared by several triangles is added once for each of them. Three per triangle is the
// upper limit, so the reserved room suffices even though hidden triangles and repeated corners are
// left out.
CGlVertexArrays CRenderingObjectGeometricModel::PointArrays() const
{
    CGlVertexArrays arrays;
    arrays.Reserve(3 * TriangleCount());
    std::size_t drawn = 0;
    ForEachShownTriangle([&](std::size_t, const CQvIndexedTriangle& t, int) {
        RangeEvery(kPointLineRestart, GL_POINTS, drawn, arrays);
        const TriangleParts parts = PartsOf(t);
        for (int c = 0; c < 3; ++c) {
            if (parts.corner[c])
                arrays.Vertex(Corner(t, c));
        }
    });
    return arrays;
}

// Edge k runs from corner k to corner (k + 1) % 3, so edge 2 closes the triangle from corner 2 to
// corner 0. Selection and the picking methods count edges the same way. An edge shared by two
// triangles is added twice.
CGlVertexArrays CRenderingObjectGeometricModel::LineArrays() const
{
    CGlVertexArrays arrays;
    arrays.Reserve(6 * TriangleCount());
    std::size_t drawn = 0;
    ForEachShownTriangle([&](std::size_t, const CQvIndexedTriangle& t, int) {
        RangeEvery(kPointLineRestart, GL_LINES, drawn, arrays);
        const TriangleParts parts = PartsOf(t);
        for (int k = 0; k < 3; ++k) {
            if (!parts.edge[k])
                continue;
            arrays.Vertex(Corner(t, k));
            arrays.Vertex(Corner(t, (k + 1) % 3));
        }
    });
    return arrays;
}

// Sets the normal for the vertices that follow, so it must come before the corner's own vertex.
// Needs a model.
void CRenderingObjectGeometricModel::SetCornerNormal(const CQvIndexedTriangle& triangle, int corner, bool smooth,
                                                     CGlVertexArrays& arrays) const
{
    const CQvModel& model = *GetModel();
    if (smooth) {
        const std::int32_t n = triangle.Normal[corner];
        if (n >= 0 && static_cast<std::size_t>(n) < model.VertexNormals.size()) {
            arrays.SetNormal(model.VertexNormals[static_cast<std::size_t>(n)]);
            return;
        }
    }
    // Flat shading, and a corner without its own normal: the face normal;
    // without that either, the normal before stays.
    const std::int32_t f = triangle.FaceNormal;
    if (f >= 0 && static_cast<std::size_t>(f) < model.FaceNormals.size())
        arrays.SetNormal(model.FaceNormals[static_cast<std::size_t>(f)]);
}

// Chooses what a face vertex carries: corner normals in shading mode 2 if the model has them, else
// face normals if it has those, else none. FaceArrays and ArraysBytes both ask here, so the size
// estimate matches the arrays. Band colours are dropped for a selected or highlighted object,
// which then shows the one colour of ApplyFaceColor. Needs a model.
CRenderingObjectGeometricModel::FaceLayout CRenderingObjectGeometricModel::FaceArraysLayout() const
{
    const CQvModel& model = *GetModel();
    const CManagerRenderingObject* manager = Manager();
    const bool smooth = !model.VertexNormals.empty() && manager && manager->GetShadingMode() == 2;
    const bool flat = !smooth && !model.FaceNormals.empty();
    // Only the two band modes give classes, and then every drawn triangle
    // has one: its colour is set before its first corner.
    const bool colored = GetState() == ROS_NORMAL && (m_faceColorMode == FCM_DRAFT || m_faceColorMode == FCM_AREA);
    return {smooth, flat, colored};
}

// Counts entries, not shown triangles, which makes it an upper limit for the arrays.
std::size_t CRenderingObjectGeometricModel::TriangleCount() const
{
    return m_group ? m_group->TriangleIndices.size() : 0;
}

// Estimates the size without building anything, from the same counts the builders reserve: 1000
// triangles mean 3000 face or point vertices and 6000 line vertices. Hidden and collapsed
// triangles are not subtracted. The mask is compared as a whole, so it has to name one part; a
// combination gives 0, as does a part that is not shown.
std::uint64_t CRenderingObjectGeometricModel::ArraysBytes(DisplayListMask which) const
{
    if (!GetModel())
        return 0;
    const std::uint64_t triangles = TriangleCount();
    if (which == DL_FACES && ShowsFaces()) {
        const FaceLayout layout = FaceArraysLayout();
        return 3 * triangles * CGlVertexArrays::VertexBytes(layout.colored ? 4 : 0, layout.smooth || layout.flat);
    }
    if (which == DL_LINES && ShowsLines())
        return 6 * triangles * CGlVertexArrays::VertexBytes(0, false);
    if (which == DL_POINTS && ShowsPoints())
        return 3 * triangles * CGlVertexArrays::VertexBytes(0, false);
    return 0;
}

// Builds the faces with the layout chosen above. The colour table is read in the band modes alone,
// so the area table picked for other modes has no effect.
CGlVertexArrays CRenderingObjectGeometricModel::FaceArrays() const
{
    const auto [smooth, flat, colored] = FaceArraysLayout();
    const std::uint8_t (*table)[4] = m_faceColorMode == FCM_DRAFT ? m_faceColorDraft : m_faceColorArea;
    CGlVertexArrays arrays(colored ? 4 : 0, smooth || flat);
    arrays.Reserve(3 * TriangleCount());
    if (smooth || flat) {
        // A triangle without any normal keeps the one current before it.
        GLfloat current[3];
        // Asks OpenGL for its state, so a context must be current when the arrays are built.
        glGetFloatv(GL_CURRENT_NORMAL, current);
        arrays.SetNormal(TQvVector3f(current[0], current[1], current[2]));
    }
    std::size_t drawn = 0;
    ForEachShownTriangle([&](std::size_t, const CQvIndexedTriangle& t, int colorClass) {
        // Collapsed triangles leave before the count, so ranges are measured in faces really
        // added.
        if (!PartsOf(t).face)
            return;
        RangeEvery(kFaceRestart, GL_TRIANGLES, drawn, arrays);
        if (colored)
            arrays.SetColor(table[colorClass]);
        for (int c = 0; c < 3; ++c) {
            // With flat shading the normal set at corner 0 holds for the other two corners; with
            // smooth shading each corner sets its own.
            if (smooth || (flat && c == 0))
                SetCornerNormal(t, c, smooth, arrays);
            arrays.Vertex(Corner(t, c));
        }
    });
    return arrays;
}

// The block boxes cover all live triangles, not just the shown ones, so a change of the colour
// filter does not make them stale. The corners go in without the offset, which DrawPart has
// already put into the matrix when DrawSelected gets here.
CPickPlanes CRenderingObjectGeometricModel::PickPlanesHere() const
{
    const std::size_t count = m_group ? m_group->TriangleIndices.size() : 0;
    return m_pickBlocks.PlanesHere(count, [this](std::size_t position, CPickBox& box) {
        if (const CQvIndexedTriangle* t = TriangleAt(position)) {
            for (int c = 0; c < 3; ++c)
                box.Extend(Corner(*t, c));
        }
    });
}

// Pushes the object type, the element kind and then, per triangle, the position and possibly a
// corner or edge number. The picking methods expect the kind at names[2] and the position at
// names[3], so one name must already be on the stack and this order must stay. Whole blocks
// outside the pick volume are skipped first, then single triangles.
void CRenderingObjectGeometricModel::DrawSelected(int kind) const
{
    const CPickPlanes planes = PickPlanesHere();
    glPushName(ROT_GEOMETRICMODEL);
    glPushName(static_cast<GLuint>(kind));
    const std::size_t count = m_group ? m_group->TriangleIndices.size() : 0;
    m_pickBlocks.ForEachUnculledRun(planes, 0, count, [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            const CQvIndexedTriangle* t = ShownTriangleAt(i).triangle;
            if (!t)
                continue;
            const TQvVector3f corners[3] = {Corner(*t, 0), Corner(*t, 1), Corner(*t, 2)};
            if (!planes.Culls(corners, 3))
                DrawSelectedTriangle(kind, i, *t, corners, planes);
        }
    });
    glPopName();
    glPopName();
}

// A face gets no name below its position, so its hit has one name fewer than that of a point or
// edge, which adds its number 0 to 2.
void CRenderingObjectGeometricModel::DrawSelectedTriangle(int kind, std::size_t position,
                                                          const CQvIndexedTriangle& triangle,
                                                          const TQvVector3f corners[3],
                                                          const CPickPlanes& planes) const
{
    const TriangleParts parts = PartsOf(triangle);
    if (kind == PEK_FACE && !parts.face)
        return;
    glPushName(static_cast<GLuint>(position));
    if (kind == PEK_FACE) {
        glBegin(GL_TRIANGLES);
        for (int c = 0; c < 3; ++c)
            Vertex(corners[c]);
        glEnd();
    }
    for (int k = 0; k < 3 && kind != PEK_FACE; ++k) {
        const TQvVector3f& from = corners[k];
        const TQvVector3f& to = corners[(k + 1) % 3];
        // The triangle as a whole survived the culling, but a single corner or edge of it can
        // still lie outside, so each is tested again.
        const bool drawn = kind == PEK_POINT ? parts.corner[k] && !planes.Culls({from})
                                             : parts.edge[k] && !planes.Culls({from, to});
        if (!drawn)
            continue;
        // OpenGL does not accept name changes between glBegin and glEnd, so each point or edge
        // needs a block of its own.
        glPushName(static_cast<GLuint>(k));
        glBegin(kind == PEK_POINT ? GL_POINTS : GL_LINES);
        Vertex(from);
        if (kind == PEK_LINE)
            Vertex(to);
        glEnd();
        glPopName();
    }
    glPopName();
}

// Shared by the three parts. Rendering passes the builder on and uses a list just when both
// MayUseList and the part's own switch allow it. Selection draws directly, since it needs a name
// for each triangle, which the arrays do not carry.
void CRenderingObjectGeometricModel::DrawPart(int mode, DisplayListMask which, bool useListSwitch, int kind,
                                              CGlVertexArrays (CRenderingObjectGeometricModel::*arrays)() const)
{
    // The model's position stays outside the lists: moving compiles nothing.
    glPushMatrix();
    const TQvVector3f offset = GetDrawOffset();
    glTranslatef(offset.x, offset.y, offset.z);
    if (mode == DM_RENDER)
        DrawArraysThroughList(which, MayUseList(mode) && useListSwitch, [this, arrays] { return (this->*arrays)(); });
    else
        DrawSelected(kind);
    glPopMatrix();
}

// A size of zero hides the points; OpenGL would reject it as a point size anyway. ArraysBytes asks
// the same question, so a hidden part costs nothing in its estimate.
bool CRenderingObjectGeometricModel::ShowsPoints() const
{
    return GetPointSize() > 0.0f
           && IsPartShown(ManagerSwitch(&CManagerRenderingObject::GeometricModelRenderPoint), PEK_POINT);
}

bool CRenderingObjectGeometricModel::ShowsLines() const
{
    return GetLineWidth() > 0.0f
           && IsPartShown(ManagerSwitch(&CManagerRenderingObject::GeometricModelRenderLine), PEK_LINE);
}

bool CRenderingObjectGeometricModel::ShowsFaces() const
{
    return GetFaceAlpha() > 0.0f
           && IsPartShown(ManagerSwitch(&CManagerRenderingObject::GeometricModelRenderFace), PEK_FACE);
}

void CRenderingObjectGeometricModel::DrawPoints(int mode)
{
    if (!ShowsPoints())
        return;
    if ((mode != DM_RENDER && mode != DM_SELECT) || !GetModel())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glPointSize(GetPointSize());
    // Selection produces names and no pixels, so it needs no colour.
    if (mode == DM_RENDER)
        ApplyPointColor();
    DrawPart(mode, DL_POINTS, ManagerSwitch(&CManagerRenderingObject::GeometricModelUseDisplayListPoint), PEK_POINT,
             &CRenderingObjectGeometricModel::PointArrays);
    glPopAttrib();
}

void CRenderingObjectGeometricModel::DrawLines(int mode)
{
    if (!ShowsLines())
        return;
    if ((mode != DM_RENDER && mode != DM_SELECT) || !GetModel())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT);
    glLineWidth(GetLineWidth());
    if (mode == DM_RENDER)
        ApplyLineColor();
    DrawPart(mode, DL_LINES, ManagerSwitch(&CManagerRenderingObject::GeometricModelUseDisplayListLine), PEK_LINE,
             &CRenderingObjectGeometricModel::LineArrays);
    glPopAttrib();
}

// Used for the opaque and the translucent pass. Culling is set for selection as well, so back
// faces that are not drawn are not hit either.
void CRenderingObjectGeometricModel::DrawFaces(int mode, bool translucentPass)
{
    if (!ShowsFaces())
        return;
    if ((mode != DM_RENDER && mode != DM_SELECT) || !GetModel())
        return;
    // The per-pass switches stay outside the lists: they differ per pass and
    // per drawing switch while the geometry does not.
    glPushAttrib(GL_ENABLE_BIT | GL_DEPTH_BUFFER_BIT);
    // Pushes the faces back a little in depth, so that points and lines lying in the same plane
    // are not swallowed by them.
    if (ManagerSwitch(&CManagerRenderingObject::GeometricModelRenderPoint)
        || ManagerSwitch(&CManagerRenderingObject::GeometricModelRenderLine))
        glEnable(GL_POLYGON_OFFSET_FILL);
    // Translucent faces are still tested against the depth buffer but do not write to it, so one
    // face does not block another one drawn later behind it.
    if (translucentPass) {
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
    }
    // The translucent pass leaves out back faces even when the manager's switch asks for them.
    if (translucentPass || !ManagerSwitch(&CManagerRenderingObject::GeometricModelRenderBackFace))
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    if (mode == DM_RENDER)
        ApplyFaceColor();
    DrawPart(mode, DL_FACES, ManagerSwitch(&CManagerRenderingObject::GeometricModelUseDisplayListFace), PEK_FACE,
             &CRenderingObjectGeometricModel::FaceArrays);
    // Restores culling, blending, polygon offset, the lighting that ApplyFaceColor may have
    // enabled, and the depth mask.
    glPopAttrib();
}

// Hangs the name on corner 0 of the group's first triangle. The colour filter is not asked, so the
// label stays when that triangle is hidden; if the first entry has no live triangle there is no
// label.
void CRenderingObjectGeometricModel::DrawLabel(int mode)
{
    const CManagerRenderingObject* manager = Manager();
    if (mode != DM_RENDER || !manager || !manager->GeometricModelRenderLabel || !GetModel()
        || m_group->TriangleIndices.empty())
        return;
    const CQvIndexedTriangle* first = TriangleAt(0);
    if (!first)
        return;
    // The anchor moves with the model, as its faces do.
    const TQvVector3f anchor = Corner(*first, 0) + GetDrawOffset();
    TQvVector3f at = anchor;
    glPushAttrib(GL_LINE_BIT);
    // Has to come before glRasterPos, which takes over the colour current at that moment.
    glColor3ubv(GetFontColorBytes());
    const float length = static_cast<float>(manager->GeometricModelLeaderLineLength);
    TQvVector3f min, max;
    if (length != 0.0f && GetBoundingBox(min, max)) {
        // The leader line points from the centre of the box outwards through the anchor. For a box
        // from 0 to 10 on each axis, anchor (10, 5, 5) and length 3, the direction is (1, 0, 0)
        // and the label sits at (13, 5, 5). Anchor and box both contain the draw offset, so it
        // cancels out.
        TQvVector3f d = anchor - (min + max) * 0.5f;
        // An anchor exactly in the centre has no direction; d stays zero and the label sits on the
        // anchor itself.
        if (d.Length() != 0.0f)
            d.Normalize();
        at = anchor + d * length;
        glLineWidth(1.0f);
        glBegin(GL_LINES);
        Vertex(anchor);
        Vertex(at);
        glEnd();
    }
    glRasterPos3fv(&at.x);
    m_label->Draw();
    glPopAttrib();
}

// Turns a hit back into the triangle's corners as drawn, offset included. False when the hit is
// too short, is of another kind or names a triangle no longer live; corners is then untouched. A
// hit has to be used before DeleteTriangles runs, since that shifts the positions behind the
// removed entries.
bool CRenderingObjectGeometricModel::GetElementCorners(const CPickInformation& hit, int kind,
                                                       TQvVector3f corners[3]) const
{
    if (hit.nameCount < 4 || hit.names[2] != static_cast<std::uint32_t>(kind))
        return false;
    const CQvIndexedTriangle* t = TriangleAt(hit.names[3]);
    if (!t)
        return false;
    const TQvVector3f offset = GetDrawOffset();
    for (int c = 0; c < 3; ++c)
        corners[c] = Corner(*t, c) + offset;
    return true;
}

// Passes the hit's own kind on, so the kind test in GetElementCorners cannot fail here. A face
// needs four names; a point or line also needs the fifth, 0 to 2. Points give the corner itself,
// while lines and faces give the place nearest to the window position x, y.
bool CRenderingObjectGeometricModel::GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x,
                                                  int y) const
{
    TQvVector3f corners[3];
    if (hit.nameCount < 3)
        return false;
    const std::uint32_t kind = hit.names[2];
    if (!GetElementCorners(hit, static_cast<int>(kind), corners))
        return false;
    if (kind == PEK_FACE) {
        GetNearestPointOnTriangleFromWindow(point, x, y, corners[0], corners[1], corners[2]);
        return true;
    }
    if (hit.nameCount < 5 || hit.names[4] > 2)
        return false;
    const std::uint32_t sub = hit.names[4];
    if (kind == PEK_POINT) {
        point = corners[sub];
        return true;
    }
    if (kind == PEK_LINE) {
        GetNearestPointOnSegmentFromWindow(point, x, y, corners[sub], corners[(sub + 1) % 3]);
        return true;
    }
    return false;
}

// The fifth name is the edge number k, so the two ends are corners k and (k + 1) % 3. The vector
// is replaced on success and left alone on failure.
bool CRenderingObjectGeometricModel::GetPickLineVertices(const CPickInformation& hit,
                                                         std::vector<TQvVector3f>& vertices) const
{
    TQvVector3f corners[3];
    if (!GetElementCorners(hit, PEK_LINE, corners) || hit.nameCount < 5 || hit.names[4] > 2)
        return false;
    vertices = {corners[hit.names[4]], corners[(hit.names[4] + 1) % 3]};
    return true;
}

bool CRenderingObjectGeometricModel::GetPickTriangle(const CPickInformation& hit, TQvVector3f points[3]) const
{
    return GetElementCorners(hit, PEK_FACE, points);
}

// Sends bare geometry: colour, point size and line width are those the caller has set. The corners
// already contain the offset, so no matrix is changed here; translating as well would shift the
// mark twice.
void CRenderingObjectGeometricModel::DrawPickedElement(const CPickInformation& hit) const
{
    TQvVector3f corners[3];
    if (hit.nameCount < 3 || !GetElementCorners(hit, static_cast<int>(hit.names[2]), corners))
        return;
    const std::uint32_t kind = hit.names[2];
    if (kind == PEK_FACE) {
        glBegin(GL_TRIANGLES);
        for (const TQvVector3f& p : corners)
            Vertex(p);
        glEnd();
        return;
    }
    if (hit.nameCount < 5 || hit.names[4] > 2)
        return;
    const std::uint32_t sub = hit.names[4];
    if (kind == PEK_POINT) {
        glBegin(GL_POINTS);
        Vertex(corners[sub]);
        glEnd();
    } else if (kind == PEK_LINE) {
        glBegin(GL_LINES);
        Vertex(corners[sub]);
        Vertex(corners[(sub + 1) % 3]);
        glEnd();
    }
}

// Entries are first marked with -1 and taken out after the loop, because removing one at once
// would shift the positions still to come. Entries 7, 8, 9 with positions 0 and 2 become -1, 8, -1
// and then just 8. A position given twice finds -1 the second time and does no harm, and one out
// of range is skipped. The group itself must exist.
bool CRenderingObjectGeometricModel::DeleteTriangles(const std::vector<std::size_t>& positions)
{
    CQvModel* model = GetModel();
    for (std::size_t position : positions) {
        if (!model || position >= m_group->TriangleIndices.size())
            continue;
        std::int32_t& entry = m_group->TriangleIndices[position];
        // The triangle's place in the model is overwritten and not erased, so the indices other
        // groups hold into the same vector stay right.
        if (entry >= 0 && static_cast<std::size_t>(entry) < model->Triangles.size())
            model->Triangles[static_cast<std::size_t>(entry)] = CQvIndexedTriangle();
        entry = -1;
    }
    CompactTriangleIndices();
    if (model)
        model->EdgePairing.clear();
    DeleteDisplayLists(DL_ALL);
    // The blocks are built over positions, and those have moved.
    m_pickBlocks.Drop();
    return true;
}

// Keeps the order of the remaining entries. Just -1 is removed; other unusable indices stay, and
// TriangleAt passes over them.
void CRenderingObjectGeometricModel::CompactTriangleIndices()
{
    std::vector<std::int32_t>& entries = m_group->TriangleIndices;
    entries.erase(std::remove(entries.begin(), entries.end(), -1), entries.end());
}

// One method for both directions, so keys and order cannot drift apart. Several values are
// exchanged directly with the fields and bypass their setters.
void CRenderingObjectGeometricModel::LoadSaveSettings(bool save, const QString& settingsName)
{
    CRenderingObject::LoadSaveSettings(save, settingsName);
    CSettingsProfile profile(SettingsSection(QStringLiteral("RenderingObjectGeometricModel"), settingsName));
    profile.ExchangeInt(save, QStringLiteral("FaceColorMode"), m_faceColorMode);
    for (int i = 0; i < 3; ++i)
        profile.ExchangeReal(save, QStringLiteral("vectorDraft[%1]").arg(i), m_vectorDraft[i]);
    if (save) {
        profile.WriteInt(QStringLiteral("RenderFaceBit_Draft"), m_renderFaceBitDraft);
        profile.WriteInt(QStringLiteral("RenderFaceBit_Area"), m_renderFaceBitArea);
    } else {
        // Loading goes through the setters, which force kNoClassBit and drop all lists. That also
        // covers the mode, direction, borders and material exchanged directly, as nothing is drawn
        // before this method returns. The present value serves as the default.
        SetDraftColorFlags(profile.GetInt(QStringLiteral("RenderFaceBit_Draft"), m_renderFaceBitDraft));
        SetAreaColorFlags(profile.GetInt(QStringLiteral("RenderFaceBit_Area"), m_renderFaceBitArea));
    }
    // Colours go through the setter on loading, so the alpha bytes in the table keep following the
    // face alpha.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("FaceColor_Draft[%1]").arg(i);
        if (save)
            profile.WriteInt(name, GetFaceColorDraft(i));
        else
            SetFaceColorDraft(i, profile.GetInt(name, GetFaceColorDraft(i)));
    }
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("FaceColor_Area[%1]").arg(i);
        if (save)
            profile.WriteInt(name, GetFaceColorArea(i));
        else
            SetFaceColorArea(i, profile.GetInt(name, GetFaceColorArea(i)));
    }
    for (int i = 0; i < 7; ++i)
        profile.ExchangeReal(save, QStringLiteral("DraftBorder[%1]").arg(i), m_draftBorder[i]);
    for (int i = 0; i < 7; ++i)
        profile.ExchangeReal(save, QStringLiteral("AreaBorder[%1]").arg(i), m_areaBorder[i]);
    // Three channels of each colour are stored; the fourth is a copy of the face alpha and is left
    // out.
    CQvMaterial& material = m_group->Material;
    for (int i = 0; i < 3; ++i)
        profile.ExchangeReal(save, QStringLiteral("MaterialAmbient[%1]").arg(i), material.Ambient[i]);
    for (int i = 0; i < 3; ++i)
        profile.ExchangeReal(save, QStringLiteral("MaterialDiffuse[%1]").arg(i), material.Diffuse[i]);
    for (int i = 0; i < 3; ++i)
        profile.ExchangeReal(save, QStringLiteral("MaterialSpecular[%1]").arg(i), material.Specular[i]);
    profile.ExchangeReal(save, QStringLiteral("MaterialShininess"), material.Shininess);
}
