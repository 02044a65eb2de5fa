// A text in one corner of the view: 9 points in the default face, hanging
// below the top corners and standing on the bottom ones.
#pragma once

#include "OGLJText.h"

class COGLJTextField : public COGLJText {
public:
    enum Corner { TFP_LEFTTOP = 0, TFP_RIGHTTOP = 1, TFP_LEFTBOTTOM = 2, TFP_RIGHTBOTTOM = 3 };

    explicit COGLJTextField(int corner);

    int GetCorner() const { return m_corner; }
    // Draws the field in its corner, whatever the current matrices: the right
    // fields start at the vertical centre line of the viewport.
    void Draw();

private:
    int m_corner;  // one of Corner; another value draws as TFP_LEFTTOP
};
