/*
 * Holds one overlay shape in a variant that the constructor fills and no method here replaces.
 * Each getter returns null unless its own alternative is held; Draw asks them in turn and sends
 * the first match to OpenGL, so it needs a current context.
 */
#include "DisplayObject.h"

#include <GL/gl.h>

CDisplayObject::CDisplayObject(const TQvVector3f& point) : m_payload(point) {}

CDisplayObject::CDisplayObject(std::vector<TQvVector3f> polyline) : m_payload(std::move(polyline)) {}

CDisplayObject::CDisplayObject(const std::array<TQvVector3f, 3>& triangle) : m_payload(triangle) {}

CDisplayObject::CDisplayObject(std::unique_ptr<COGLJTextWithPos> text) : m_payload(std::move(text)) {}

CDisplayObject::~CDisplayObject() = default;

const TQvVector3f* CDisplayObject::GetPoint() const
{
    return std::get_if<TQvVector3f>(&m_payload);
}

const std::vector<TQvVector3f>* CDisplayObject::GetPolyline() const
{
    return std::get_if<std::vector<TQvVector3f>>(&m_payload);
}

const std::array<TQvVector3f, 3>* CDisplayObject::GetTriangle() const
{
    return std::get_if<std::array<TQvVector3f, 3>>(&m_payload);
}

COGLJTextWithPos* CDisplayObject::GetText() const
{
    const auto* text = std::get_if<std::unique_ptr<COGLJTextWithPos>>(&m_payload);
    // Null for another kind, and also for a text object built from a null pointer, for which Draw
    // draws nothing.
    return text ? text->get() : nullptr;
}

void CDisplayObject::Draw() const
{
    if (const TQvVector3f* point = GetPoint()) {
        glBegin(GL_POINTS);
        // Reads three floats from x on, so y and z must follow it directly in memory.
        glVertex3fv(&point->x);
        glEnd();
    } else if (const std::vector<TQvVector3f>* polyline = GetPolyline()) {
        if (polyline->empty())
            return;
        glBegin(GL_LINE_STRIP);
        for (const TQvVector3f& p : *polyline)
            glVertex3fv(&p.x);
        glEnd();
    } else if (const std::array<TQvVector3f, 3>* triangle = GetTriangle()) {
        glBegin(GL_TRIANGLES);
        for (const TQvVector3f& p : *triangle)
            glVertex3fv(&p.x);
        glEnd();
    } else if (COGLJTextWithPos* text = GetText()) {
        // glRasterPos also latches the current colour, so the caller must set the colour before
        // Draw.
        glRasterPos3fv(&text->GetPosition().x);
        text->Draw();
    }
}
