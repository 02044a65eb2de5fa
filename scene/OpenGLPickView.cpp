/*
 * Finds what lies under the cursor with OpenGL's selection mode and draws a small cube to pick
 * from. A right-button release calls Pick, which redraws through RenderSelection with the
 * projection narrowed to a few pixels, turns the raw buffer into records with ParseSelectBuffer
 * and hands them to ProcessPickHits. Drawing and picking share the name stack: RenderSelection
 * puts one entry on it, and the cube's drawing helper replaces that entry and pushes an element
 * index above it.
 */
#include "scene/OpenGLPickView.h"

#include "PrintfText.h"
#include "scene/PickVolume.h"
#include "scene/SettingsProfile.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <GL/glu.h>
#include <algorithm>
#include <cmath>

namespace {

constexpr GLuint kCubeFaceName = 6914;
constexpr GLuint kCubeEdgeName = 6913;
constexpr GLuint kCubeCornerName = 6912;
// The pick view's status text lists this many hits at most.
constexpr std::size_t kListedHits = 11;

// Corner i of the cube: bit 0 x, bit 1 y, bit 2 z (set: +5, clear: -5).
void CubeCorner(int i)
{
    glVertex3f(i & 1 ? 5.0f : -5.0f, i & 2 ? 5.0f : -5.0f, i & 4 ? 5.0f : -5.0f);
}

// Faces as corner quadruples (counter-clockwise from outside) with normals.
const int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                          {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
const float kNormals[6][3] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};

// Draws `count` elements, each as one primitive under the names (name, index).
template <typename DrawElement>
void DrawUnderNames(GLuint name, GLenum primitive, GLuint count, DrawElement drawElement)
{
    // glLoadName replaces the top entry, so the stack must already hold one; RenderSelection
    // pushes it. In normal rendering OpenGL ignores name calls, so the same code draws and picks.
    glLoadName(name);
    glPushName(0);
    for (GLuint i = 0; i < count; ++i) {
        // Names cannot change between glBegin and glEnd, so each element gets its own primitive.
        // Triangle 5 of the faces is then reported as [6914][5].
        glLoadName(i);
        glBegin(primitive);
        drawElement(i);
        glEnd();
    }
    glPopName();
}

void DrawCubeFaces()
{
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    glColor3f(0.5f, 0.5f, 0.0f);
    DrawUnderNames(kCubeFaceName, GL_TRIANGLES, 12, [](GLuint i) {
        // Two triangles share a face: i = 7 gives face 3, half 1, hence corners q[0], q[2], q[3] =
        // 2, 7, 3.
        const int face = static_cast<int>(i / 2);
        const int half = static_cast<int>(i % 2);
        const int* q = kFaces[face];
        glNormal3fv(kNormals[face]);
        CubeCorner(q[0]);
        CubeCorner(q[half + 1]);
        CubeCorner(q[half + 2]);
    });
}

void DrawCubeEdges()
{
    // The twelve edges, then one diagonal of each face.
    static const int kEdges[18][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                      {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
                                      {0, 3}, {4, 7}, {0, 5}, {2, 7}, {0, 6}, {1, 7}};
    glDisable(GL_LIGHTING);
    glLineWidth(2.0f);
    glColor3f(0.0f, 0.5f, 0.5f);
    // Indices 0 to 11 are the cube's edges; 12 + f is the diagonal of face f, which runs along the
    // seam between that face's two triangles.
    DrawUnderNames(kCubeEdgeName, GL_LINES, 18, [](GLuint i) {
        CubeCorner(kEdges[i][0]);
        CubeCorner(kEdges[i][1]);
    });
}

void DrawCubeCorners()
{
    glDisable(GL_LIGHTING);
    glPointSize(5.0f);
    glColor3f(0.5f, 0.0f, 0.5f);
    DrawUnderNames(kCubeCornerName, GL_POINTS, 8, [](GLuint i) { CubeCorner(static_cast<int>(i)); });
}

}  // namespace

COpenGLPickView::COpenGLPickView(QWidget* parent) : COpenGLLightView(parent)
{
    // The right button picks at its release; the menu comes only when nothing was hit.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

int COpenGLPickView::Pick(int x, int y)
{
    // Without a context this counts as no hit, so a right click then leads to the menu.
    if (!MakeContextCurrent())
        return 0;
    std::vector<GLuint> buffer(kSelectBufferSize);
    const GLint hitCount = RenderSelection(x, y, buffer.data());
    if (hitCount < 0)
        return -1;
    std::vector<CPickInformation> hits;
    ParseSelectBuffer(hitCount, buffer.data(), buffer.size(), hits);
    // OpenGL counts window y from the bottom: with a height of 600, y = 100 becomes 500, the same
    // centre the pick matrix uses.
    ProcessPickHits(hits, x, m_clientHeight - y);
    return hitCount;
}

GLint COpenGLPickView::RenderSelection(int x, int y, GLuint* buffer)
{
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glSelectBuffer(kSelectBufferSize, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);  // every object replaces it with its own name

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // The pick matrix must be in place before the projection is multiplied on, because it enlarges
    // the region around the cursor to fill the clip volume. An override of SetupProjection must
    // therefore not load an identity matrix.
    gluPickMatrix(x, m_clientHeight - y, m_pickRegionSize, m_pickRegionSize, viewport);
    SetupProjection();
    glMatrixMode(GL_MODELVIEW);
    {
        // The objects send only what can hit this volume.
        const CPickVolume volume;
        RenderForPick();
    }

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glFlush();
    glMatrixMode(GL_MODELVIEW);
    return glRenderMode(GL_RENDER);
}

void COpenGLPickView::ParseSelectBuffer(int hitCount, const GLuint* buffer, std::size_t size,
                                        std::vector<CPickInformation>& out)
{
    out.clear();
    std::size_t at = 0;
    for (int i = 0; i < hitCount; ++i) {
        // Both checks come before the advance, so `at` never passes `size` and the unsigned
        // subtractions cannot wrap. A record with two names moves `at` by 3 + 2 = 5.
        if (size - at < 3)
            return;
        const GLuint nameCount = buffer[at];
        if (size - at - 3 < nameCount)
            return;
        CPickInformation hit;
        hit.SetHit(nameCount, buffer[at + 1], buffer[at + 2], buffer + at + 3);
        out.push_back(hit);
        at += 3 + static_cast<std::size_t>(nameCount);
    }
}

bool COpenGLPickView::ComparePickInformationDepth(const CPickInformation& a, const CPickInformation& b)
{
    return a.maxDepth < b.maxDepth;
}

QString COpenGLPickView::PickHitsText(const std::vector<CPickInformation>& hits)
{
    // The count covers all hits even when only the first 11 are listed. A hit on triangle 5 in
    // first place reads " <0>[6914][5]".
    QString text = PrintfText("ピックヒット要素数 = %d", static_cast<int>(hits.size()));
    const std::size_t listed = std::min(hits.size(), kListedHits);
    for (std::size_t i = 0; i < listed; ++i) {
        text += PrintfText(" <%d>", static_cast<int>(i));
        for (std::uint32_t n = 0; n < hits[i].nameCount; ++n)
            text += PrintfText("[%d]", static_cast<int>(hits[i].names[n]));
    }
    return text;
}

void COpenGLPickView::ProcessPickHits(std::vector<CPickInformation>& hits, int, int)
{
    std::sort(hits.begin(), hits.end(), ComparePickInformationDepth);
    emit statusMessage(PickHitsText(hits));
}

void COpenGLPickView::RenderForPick()
{
    RenderScene();
}

void COpenGLPickView::RenderScene()
{
    // The helpers change lighting, colour, line width and point size; saving the attributes keeps
    // that from reaching whatever is drawn next.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    DrawCubeFaces();
    DrawCubeEdges();
    DrawCubeCorners();
    glPopAttrib();
}

void COpenGLPickView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        COpenGLLightView::mouseReleaseEvent(event);
        return;
    }
    const QPoint at = ToDevicePixels(event->position());
    if (Pick(at.x(), at.y()) > 0) {
        update();
        event->accept();
        return;
    }
    // Reached on an overflow (-1) as well as on no hit. Qt does not send this event under
    // PreventContextMenu, so it is built here, in logical coordinates rather than device pixels.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
                           event->globalPosition().toPoint(), event->modifiers());
    contextMenuEvent(&menu);
}

void COpenGLPickView::LoadSaveSettings(bool save)
{
    COpenGLLightView::LoadSaveSettings(save);
    CSettingsProfile profile(QStringLiteral("OpenGLPickView"));
    // Stored through single precision. The region divides the pick matrix: a
    // size that is not finite and positive, or absurdly large, is refused.
    float size = static_cast<float>(m_pickRegionSize);
    profile.ExchangeReal(save, QStringLiteral("PickRegionSize"), size);
    if (std::isfinite(size) && size > 0.0f && size <= kMaxPickRegionSize)
        m_pickRegionSize = size;
}
