// CRenderingObjectAxis: a coordinate cross at the origin, +X red, +Y green,
// +Z blue, each `Length` long, with the axis letters at the ends. With the
// detail flag (the main axis) it also shows its four points (origin white,
// the ends in their axis colour) and the labels carry the length. The axes
// draw in these fixed colours; their own colours are not used.
//
// Elements for picking: points 0 origin, 1 (L,0,0), 2 (0,L,0), 3 (0,0,L);
// lines 1, 2, 3 from the origin to point 1, 2, 3.
#pragma once

#include "OGLJText.h"
#include "RenderingObject.h"

#include <memory>

class CRenderingObjectAxis : public CRenderingObject {
public:
    CRenderingObjectAxis(float length, float pointSize, bool detail, float lineWidth, float fontSize);
    ~CRenderingObjectAxis() override;

    int GetType() const override { return ROT_AXIS; }
    bool GetBoundingBox(TQvVector3f& min, TQvVector3f& max) override;
    QString GetInformation() override { return QString(); }
    bool GetPickPoint(const CPickInformation& hit, TQvVector3f& point, int x, int y) const override;
    bool GetPickLineVertices(const CPickInformation& hit, std::vector<TQvVector3f>& vertices) const override;
    bool GetPickTriangle(const CPickInformation&, TQvVector3f[3]) const override { return false; }
    void DrawPickedElement(const CPickInformation& hit) const override;
    void DrawPoints(int mode) override;
    void DrawLines(int mode) override;
    void DrawFaces(int, bool) override {}
    void DrawLabel(int mode) override;
    void LoadSaveSettings(bool save, const QString& settingsName) override;

    float GetLength() const { return m_length; }
    // Another length renews the labels and drops all four lists.
    void SetLength(float length);
    bool HasDetail() const { return m_detail; }
    const COGLJText& GetLabel(int axis) const { return *m_labels[axis]; }

    // Point `index` (0..3) of this axis.
    TQvVector3f GetAxisPoint(unsigned index) const;

private:
    void UpdateLabelTexts();

    bool m_detail;   // the main axis: points drawn, lengths in the labels
    float m_length;  // of each axis line
    std::unique_ptr<COGLJText> m_labels[3];  // X, Y, Z
};
