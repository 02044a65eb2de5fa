// A text with its own model position; its holder sets the raster position
// to it before drawing.
#pragma once

#include "OGLJText.h"
#include "core/QvVector3.h"

class COGLJTextWithPos : public COGLJText {
public:
    COGLJTextWithPos(const QString& faceName, float size, int alignment, const TQvVector3f& position)
        : COGLJText(faceName, size, alignment), m_position(position)
    {
    }

    const TQvVector3f& GetPosition() const { return m_position; }
    void SetPosition(const TQvVector3f& position) { m_position = position; }

private:
    TQvVector3f m_position;  // model coordinates
};
