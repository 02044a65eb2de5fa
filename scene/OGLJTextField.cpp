/*
 * Pins a text to a viewport corner: a fixed 0..2 projection and an identity model view replace the
 * caller's matrices while the base class draws, and both are popped afterwards.
 */
#include "OGLJTextField.h"

// Alignment 2 stacks the lines upward from the bottom edge: of three lines, the first is raised by
// two line heights.
COGLJTextField::COGLJTextField(int corner)
    : COGLJText(QString(), 9.0f, corner == TFP_LEFTBOTTOM || corner == TFP_RIGHTBOTTOM ? 2 : 0),
      m_corner(corner)
{
}

void COGLJTextField::Draw()
{
    // The viewport spans 0..2 in x (left to right) and 0..2 in y (top to bottom).
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, 2.0, 2.0, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    switch (m_corner) {
    case TFP_RIGHTTOP:
        glRasterPos2f(1.0f, 0.0f);
        break;
    case TFP_LEFTBOTTOM:
        glRasterPos2f(0.0f, 2.0f);
        break;
    case TFP_RIGHTBOTTOM:
        glRasterPos2f(1.0f, 2.0f);
        break;
    default:
        glRasterPos2f(0.0f, 0.0f);
        break;
    }
    COGLJText::Draw();
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}
