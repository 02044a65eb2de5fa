// CRenderingObjectGeometricModel (a shape model): one CQvGroup of a CQvModel
// on show. Its triangles are drawn as faces, their edges as lines, their
// corners as points, with a label (and an optional leader line); faces are
// coloured singly, by the group's lit material, by the draft angle of each
// triangle or by its area. It answers picks of corners, edges and faces,
// reports its extent and triangle count, deletes triangles and keeps its
// scheme in the profile section "RenderingObjectGeometricModel-<settings name>".
// Every shape model of a file is a copy of the manager's "GeometricDefault".
//
// A triangle is addressed by its position in the group's index list; its
// corners 0, 1, 2 are its vertex indices in order and edge k runs from corner
// k to corner (k + 1) mod 3. Selection names: (id, 1024, 1, position, corner),
// (id, 1024, 2, position, edge) and (id, 1024, 4, position).
//
// While "MovementRendering" is on everything is shifted by the model's
// ModelPosition, applied outside the display lists so that moving a model
// compiles nothing.
#pragma once

#include "GlVertexArrays.h"
#include "OGLJText.h"
#include "PickBlockBounds.h"
#include "RenderingObject.h"
#include "core/QvGroup.h"
#include "core/QvModel.h"

#include <cstdint>
#include <memory>
#include <vector>

class CRenderingObjectModel;

// How the faces are coloured.
enum FaceColorMode { FCM_SINGLE = 0, FCM_MATERIAL = 1, FCM_DRAFT = 2, FCM_AREA = 3 };

class CRenderingObjectGeometricModel : public CRenderingObject {
public:
    // The colour class of a triangle without one (single colour, material).
    static constexpr int kNoColorClass = 10;
    // Added to every class mask: triangles without a class are always drawn.
    static constexpr std::uint32_t kNoClassBit = 0x400;

    // A template: material mode, zero tables, masks and borders, draft
    // direction +Z, and an empty group of its own.
    CRenderingObjectGeometricModel(const QString& name, float faceAlpha, float fontSize, ColorValue pointColor,
                                   ColorValue lineColor, ColorValue faceColor, ColorValue fontColor,
                                   float pointSize, float lineWidth);
    // A shape model drawing `group` (which belongs to its model) with the
    // scheme of `source`; named after the group.
    CRenderingObjectGeometricModel(CQvGroup* group, const CRenderingObjectGeometricModel& source);
    // Deletes the group only when it stood alone at construction.
    ~CRenderingObjectGeometricModel() override;

    int GetType() const override { return ROT_GEOMETRICMODEL; }
    void SetName(QString name) override;
    // Also writes the alpha into the group's material and the colour tables.
    void SetFaceAlpha(float alpha, bool force) override;
    void ApplyFaceColor() override;
    // False when the group has no live triangle (there is no extent to show).
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) override;
    QString GetInformation() override;
    bool GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x, int y) const override;
    bool GetPickLineVertices(const CPickInformation& hit, std::vector<TQvVector3f>& vertices) const override;
    bool GetPickTriangle(const CPickInformation& hit, TQvVector3f points[3]) const override;
    void DrawPickedElement(const CPickInformation& hit) const override;
    void DrawPoints(int mode) override;
    void DrawLines(int mode) override;
    void DrawFaces(int mode, bool translucentPass) override;
    void DrawLabel(int mode) override;
    void LoadSaveSettings(bool save, const QString& settingsName) override;
    // The arrays' room of PointArrays, LineArrays and FaceArrays.
    std::uint64_t ArraysBytes(DisplayListMask which) const override;

    CQvGroup* GetGroup() const { return m_group; }
    // The model the group belongs to; null for a template.
    CQvModel* GetModel() const { return m_group ? m_group->Owner : nullptr; }
    // The model object whose child this is (kept by that object); null when none.
    CRenderingObjectModel* GetParentModel() const { return m_parentModel; }
    void SetParentModel(CRenderingObjectModel* model) { m_parentModel = model; }

    // The group material's colours (alphas 1) and shininess.
    void GetMaterial(CQvMaterial& material) const;
    // Stores red, green, blue and shininess (alphas kept) when any differs.
    void SetMaterial(const CQvMaterial& material);
    // True when the group's material differs from the default one.
    bool IsMaterialModified() const;

    int GetFaceColorMode() const { return m_faceColorMode; }
    void SetFaceColorMode(int mode);
    ColorValue GetFaceColorDraft(int i) const;
    ColorValue GetFaceColorArea(int i) const;
    const std::uint8_t* GetFaceColorDraftBytes(int i) const { return m_faceColorDraft[i]; }
    const std::uint8_t* GetFaceColorAreaBytes(int i) const { return m_faceColorArea[i]; }
    void SetFaceColorDraft(int i, ColorValue color);
    void SetFaceColorArea(int i, ColorValue color);
    std::uint32_t GetDraftColorFlags() const { return m_renderFaceBitDraft; }
    std::uint32_t GetAreaColorFlags() const { return m_renderFaceBitArea; }
    // Bit c shows the triangles of class c; kNoClassBit is always added.
    void SetDraftColorFlags(std::uint32_t mask);
    void SetAreaColorFlags(std::uint32_t mask);
    const float* GetDraftColorThresholds() const { return m_draftBorder; }
    const float* GetAreaColorThresholds() const { return m_areaBorder; }
    void SetDraftColorThresholds(const float borders[7]);
    void SetAreaColorThresholds(const float borders[7]);
    const float* GetDraftDirection() const { return m_vectorDraft; }
    void SetDraftDirection(float x, float y, float z);

    // Degrees between the triangle's face normal and the draft direction
    // (+Z's z component when the direction is zero).
    double GetDraftAngle(std::size_t position) const;
    // 0..7 by the draft or area borders (class k: the first border above the
    // value), kNoColorClass for single colour and material, 1 otherwise.
    int GetColorClass(std::size_t position) const;
    // True when triangles of `colorClass` are drawn in the current mode.
    bool PassesColorFilter(int colorClass) const;

    // Deletes the triangles at the given positions from the model (they keep
    // their place in its list), compacts the group, empties the model's
    // edge-pairing table and drops all four lists.
    bool DeleteTriangles(const std::vector<std::size_t>& positions);
    // Rebuilds the group's index list without its -1 entries.
    void CompactTriangleIndices();

    // What DrawPoints, DrawLines and DrawFaces draw in DM_RENDER, as vertex
    // arrays (without the model's position): corners, edges, and faces with
    // their normals and (in the normal state) class colours.
    CGlVertexArrays PointArrays() const;
    CGlVertexArrays LineArrays() const;
    CGlVertexArrays FaceArrays() const;

    // Forgets the cached box: the next request computes it again.
    void ClearBoundingBox();
    // The shift applied while "MovementRendering" is on; zero otherwise.
    TQvVector3f GetDrawOffset() const;

private:
    // How FaceArrays lays out a vertex: a vertex normal (smooth) or the face
    // normal (flat) with each, and the class colour (colored).
    struct FaceLayout {
        bool smooth;
        bool flat;
        bool colored;
    };
    FaceLayout FaceArraysLayout() const;
    // The entries of the group's index list.
    std::size_t TriangleCount() const;
    // Whether DrawPoints, DrawLines and DrawFaces draw (with a model).
    bool ShowsPoints() const;
    bool ShowsLines() const;
    bool ShowsFaces() const;
    // The live triangle at `position`, or null (no model, out of range, deleted).
    const CQvIndexedTriangle* TriangleAt(std::size_t position) const;
    const TQvVector3f& Corner(const CQvIndexedTriangle& triangle, int corner) const;
    // The box of the group's live triangles; false, with no box, for none or
    // once the program is asked to end (platform/TerminationRequest.h).
    bool UpdateBoundingBox();
    void WriteFaceAlphaIntoTables();
    // The triangle at `position` as the drawings, for show and for picks
    // alike, take it: a live triangle whose colour class passes the filter,
    // with that class; a null triangle when it is not drawn.
    struct ShownTriangle {
        const CQvIndexedTriangle* triangle;
        int colorClass;
    };
    ShownTriangle ShownTriangleAt(std::size_t position) const;
    // Calls f(position, triangle, colour class) for every shown triangle, in
    // the order of the group's index list.
    template <class F> void ForEachShownTriangle(F&& f) const;
    // The triangles' corners, edges or faces (PickElementKind) under their
    // names, those that the pick volume culls left out.
    void DrawSelected(int kind) const;
    // One triangle's corners, edges or face under its position's name, each
    // corner or edge that `planes` cull left out.
    void DrawSelectedTriangle(int kind, std::size_t position, const CQvIndexedTriangle& triangle,
                              const TQvVector3f corners[3], const CPickPlanes& planes) const;
    // The planes of the pick volume under way for this shape model (none
    // outside a selection pass), its block boxes built first when needed.
    CPickPlanes PickPlanesHere() const;
    // Shifted by the model's position: `arrays` drawn through the list `which` in
    // DM_RENDER, DrawSelected(kind) in DM_SELECT.
    void DrawPart(int mode, DisplayListMask which, bool useListSwitch, int kind,
                  CGlVertexArrays (CRenderingObjectGeometricModel::*arrays)() const);
    // The normal of a corner for the faces' arrays: its vertex normal when
    // `smooth`, else the face normal; none when the model has neither.
    void SetCornerNormal(const CQvIndexedTriangle& triangle, int corner, bool smooth, CGlVertexArrays& arrays) const;
    bool GetElementCorners(const CPickInformation& hit, int kind, TQvVector3f corners[3]) const;

    std::unique_ptr<COGLJText> m_label;  // the name
    TQvVector3f m_boxMin, m_boxMax;      // model coordinates; all zero: not computed yet
    CQvGroup* m_group;                   // drawn; owned only when m_ownsGroup
    bool m_ownsGroup;                    // the group stood alone at construction
    CRenderingObjectModel* m_parentModel = nullptr;  // not owned
    std::int32_t m_faceColorMode = FCM_MATERIAL;     // 0..3
    std::uint8_t m_faceColorDraft[8][4] = {};  // red, green, blue, alpha (follows FaceAlpha)
    std::uint8_t m_faceColorArea[8][4] = {};
    std::uint32_t m_renderFaceBitDraft = 0;    // class bits shown, kNoClassBit added by the setters
    std::uint32_t m_renderFaceBitArea = 0;
    float m_draftBorder[7] = {};  // degrees, ascending
    float m_areaBorder[7] = {};   // square model units, ascending
    float m_vectorDraft[3] = {0.0f, 0.0f, 1.0f};
    // Boxes of blocks of positions of the group, in model coordinates (the
    // model's position is in the model-view matrix); dropped whenever a
    // vertex or the group's list changes.
    mutable CPickBlockBounds m_pickBlocks;
};

template <class F> void CRenderingObjectGeometricModel::ForEachShownTriangle(F&& f) const
{
    for (std::size_t i = 0; m_group && i < m_group->TriangleIndices.size(); ++i) {
        const ShownTriangle shown = ShownTriangleAt(i);
        if (shown.triangle)
            f(i, *shown.triangle, shown.colorClass);
    }
}
