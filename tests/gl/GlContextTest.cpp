// Proves that a test gets a real OpenGL 1.1 compatibility context under the
// display and can read its pixels back.
#include <QOpenGLWidget>
#include <QSurfaceFormat>
#include <GL/gl.h>
#include <gtest/gtest.h>

namespace {

class ReadBackWidget : public QOpenGLWidget {
public:
    ReadBackWidget()
    {
        QSurfaceFormat format;
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setDepthBufferSize(24);
        setFormat(format);
        resize(64, 64);
    }

    unsigned char centre[4] = {};
    unsigned char corner[4] = {};

protected:
    void paintGL() override
    {
        glViewport(0, 0, 64, 64);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor3f(0.0f, 1.0f, 0.0f);
        glBegin(GL_QUADS);  // immediate mode: needs the compatibility profile
        glVertex2f(-0.5f, -0.5f);
        glVertex2f(0.5f, -0.5f);
        glVertex2f(0.5f, 0.5f);
        glVertex2f(-0.5f, 0.5f);
        glEnd();
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    }
};

}  // namespace

TEST(GlContext, DrawsImmediateModeAndReadsPixelsBack)
{
    ReadBackWidget widget;
    QImage image = widget.grabFramebuffer();  // makes the context and paints once
    ASSERT_TRUE(widget.isValid());
    EXPECT_EQ(widget.centre[0], 0);
    EXPECT_EQ(widget.centre[1], 255);
    EXPECT_EQ(widget.corner[0], 255);
    EXPECT_EQ(widget.corner[1], 0);
    EXPECT_EQ(image.pixelColor(32, 32), QColor(0, 255, 0));
}
