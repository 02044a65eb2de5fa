// COpenGLPickView: picking by OpenGL selection mode. The scene is drawn for
// selection in a small region around the cursor; the hits become
// CPickInformation records in the order of the selection buffer and go to
// ProcessPickHits, which sorts them itself.
#pragma once

#include "scene/OpenGLLightView.h"
#include "scene/PickInformation.h"

#include <QString>
#include <cstddef>
#include <vector>

class COpenGLPickView : public COpenGLLightView {
    Q_OBJECT
public:
    static constexpr int kSelectBufferSize = 65536;
    // A stored region outside (0, kMaxPickRegionSize] keeps the one the view has.
    static constexpr double kMaxPickRegionSize = 10000.0;

    explicit COpenGLPickView(QWidget* parent = nullptr);

    // Picks at (x, y), client device pixels with y down: the hit count, or -1
    // when the selection buffer overflowed (then no hit is processed).
    int Pick(int x, int y);
    // The selection pass of Pick at (x, y) into `buffer` of kSelectBufferSize
    // entries: the hit count, -1 on overflow. The context must be current.
    GLint RenderSelection(int x, int y, GLuint* buffer);
    // The hits, unsorted, and the cursor in OpenGL window coordinates (y up).
    // This version shows them in the status bar, nearest first.
    virtual void ProcessPickHits(std::vector<CPickInformation>& hits, int x, int y);
    // Draws what can be picked; this version draws the scene.
    virtual void RenderForPick();
    // A demonstration cube of edge 10 at the origin: faces under 6914,
    // edges under 6913, corners under 6912, each element under its index.
    void RenderScene() override;
    // The light view's values, then section "OpenGLPickView".
    void LoadSaveSettings(bool save) override;

    double GetPickRegionSize() const { return m_pickRegionSize; }
    void SetPickRegionSize(double size) { m_pickRegionSize = size; }

    // The `hitCount` records of a selection buffer of `size` entries (name
    // count, minimum depth, maximum depth, names); a record that would run
    // past the buffer ends the list.
    static void ParseSelectBuffer(int hitCount, const GLuint* buffer, std::size_t size,
                                  std::vector<CPickInformation>& out);
    // a before b when a's farthest point is nearer.
    static bool ComparePickInformationDepth(const CPickInformation& a, const CPickInformation& b);
    // "ピックヒット要素数 = n" followed by the first 11 hits with their names.
    static QString PickHitsText(const std::vector<CPickInformation>& hits);

signals:
    // A text for the main frame's status bar.
    void statusMessage(const QString& text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

    // Width and height in pixels of the picking region around the cursor;
    // always finite and positive.
    double m_pickRegionSize = 10.0;
};
