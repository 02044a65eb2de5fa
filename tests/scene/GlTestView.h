// A small OpenGL view for the drawing tests: a compatibility context whose
// paint clears to black, deletes the dropped display lists, sets a pixel
// orthographic projection (model units = window pixels, y up) and runs the
// test's drawing.
#pragma once

#include <QOpenGLWidget>

#include <GL/gl.h>

#include <functional>
#include <vector>

class CGlTestView : public QOpenGLWidget {
public:
    explicit CGlTestView(int width = 200, int height = 200);

    // Paints once with `draw` and returns the frame.
    QImage Paint(const std::function<void()>& draw);
    // Runs `work` with the context current, outside painting.
    void WithContext(const std::function<void()>& work);

    // Selection: the name stacks of the hits of `draw` inside a pick box of
    // `size` pixels around the window point (x, y).
    std::vector<std::vector<GLuint>> Select(int x, int y, int size, const std::function<void()>& draw);

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    void LoadPixelProjection();

    std::function<void()> m_draw;
};

// Pixels of `image` within the box [x0, x1) x [y0, y1) (image rows, y down)
// that are not black.
int CountLitPixels(const QImage& image, int x0, int y0, int x1, int y1);
