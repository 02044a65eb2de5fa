// One overlay graphic on top of the scene: a point, a polyline, a triangle or
// a text at a model position. It owns what it shows; colour and sizes are set
// by whoever draws the overlays.
#pragma once

#include "OGLJTextWithPos.h"
#include "core/QvVector3.h"

#include <array>
#include <memory>
#include <variant>
#include <vector>

class CDisplayObject {
public:
    enum Kind { DOK_POINT = 1, DOK_POLYLINE = 2, DOK_TRIANGLE = 3, DOK_TEXT = 4 };

    explicit CDisplayObject(const TQvVector3f& point);
    explicit CDisplayObject(std::vector<TQvVector3f> polyline);
    explicit CDisplayObject(const std::array<TQvVector3f, 3>& triangle);
    explicit CDisplayObject(std::unique_ptr<COGLJTextWithPos> text);
    virtual ~CDisplayObject();
    CDisplayObject(const CDisplayObject&) = delete;
    CDisplayObject& operator=(const CDisplayObject&) = delete;

    int GetKind() const { return static_cast<int>(m_payload.index()) + 1; }
    // The payload of the matching kind, else null.
    const TQvVector3f* GetPoint() const;
    const std::vector<TQvVector3f>* GetPolyline() const;
    const std::array<TQvVector3f, 3>* GetTriangle() const;
    COGLJTextWithPos* GetText() const;

    // A point, a line strip through the points, one triangle, or the text at
    // its position; the caller sets colour, point size and line width.
    void Draw() const;

private:
    // The alternatives in the order of Kind.
    std::variant<TQvVector3f, std::vector<TQvVector3f>, std::array<TQvVector3f, 3>,
                 std::unique_ptr<COGLJTextWithPos>>
        m_payload;
};
