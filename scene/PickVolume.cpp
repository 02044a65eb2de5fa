#include "PickVolume.h"

#include <QMatrix4x4>
#include <QVector4D>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

CPickVolume* g_current = nullptr;
bool g_forceFullPass = false;

// Relative rounding margin. OpenGL transforms vertices and tests them
// against the planes in single precision, a few roundings deep. A float of
// magnitude m in [2^e, 2^(e+1)) has a last place of 2^(e-23), so 1e-5 m is
// 1e-5 * 2^23 * m / 2^e units of its last place: from 83.9 at the bottom of
// the binade to just under 167.8 at its top.
constexpr double kRelativeMargin = 1e-5;

double At(const double m[16], int row, int column)
{
    return m[column * 4 + row];
}

// Largest |coordinate| per axis of the points within `bounds`, and 1 for w.
void Magnitude(const CPickBox& bounds, double out[4])
{
    const float lows[3] = {bounds.min.x, bounds.min.y, bounds.min.z};
    const float highs[3] = {bounds.max.x, bounds.max.y, bounds.max.z};
    for (int k = 0; k < 3; ++k)
        out[k] = std::max(std::fabs(double(lows[k])), std::fabs(double(highs[k])));
    out[3] = 1.0;
}

}  // namespace

CPickVolume::CPickVolume() : m_previous(g_current)
{
    glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    glGetIntegerv(GL_MAX_CLIP_PLANES, &m_userPlaneCount);
    float values[16];
    std::copy(m_projection, m_projection + 16, values);
    bool invertible = false;
    // QMatrix4x4 takes rows; OpenGL gives columns.
    const QMatrix4x4 inverse = QMatrix4x4(values).transposed().inverted(&invertible);
    std::fill(m_reach, m_reach + 3, invertible ? 0.0 : std::numeric_limits<double>::infinity());
    for (int corner = 0; invertible && corner < 8; ++corner) {
        const QVector4D eye = inverse.map(QVector4D(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1, 1));
        for (int k = 0; k < 3; ++k)
            m_reach[k] = std::max(m_reach[k], std::fabs(double(eye[k]) / eye.w()));
    }
    g_current = this;
}

CPickVolume::~CPickVolume()
{
    g_current = m_previous;
}

CPickPlanes CPickVolume::PlanesHere(const CPickBox& bounds)
{
    return IsActive() ? g_current->Planes(bounds) : CPickPlanes();
}

bool CPickVolume::IsActive()
{
    return g_current && !g_forceFullPass;
}

void CPickVolume::ForceFullPass(bool force)
{
    g_forceFullPass = force;
}

CPickPlanes CPickVolume::Planes(const CPickBox& bounds) const
{
    double modelView[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    double magnitude[4];
    Magnitude(bounds, magnitude);
    CPickPlanes planes;
    AddViewPlanes(modelView, magnitude, planes);
    AddUserPlanes(modelView, magnitude, planes);
    return planes;
}

void CPickVolume::AddViewPlanes(const double modelView[16], const double magnitude[4], CPickPlanes& planes) const
{
    // Rows of C = projection x model-view, and the bound of each row's value
    // over the vertices: (|projection| x |model-view|) x magnitude.
    double rows[4][4];
    double rowBound[4];
    for (int r = 0; r < 4; ++r) {
        rowBound[r] = 0.0;
        for (int c = 0; c < 4; ++c) {
            double value = 0.0;
            double bound = 0.0;
            for (int k = 0; k < 4; ++k) {
                value += At(m_projection, r, k) * At(modelView, k, c);
                bound += std::fabs(At(m_projection, r, k)) * std::fabs(At(modelView, k, c));
            }
            rows[r][c] = value;
            rowBound[r] += bound * magnitude[c];
        }
    }
    // Inside the clip volume: -w <= x, y, z <= w, i.e. w + x >= 0 and w - x >= 0.
    for (int r = 0; r < 3; ++r) {
        for (const double sign : {1.0, -1.0}) {
            const double plane[4] = {rows[3][0] + sign * rows[r][0], rows[3][1] + sign * rows[r][1],
                                     rows[3][2] + sign * rows[r][2], rows[3][3] + sign * rows[r][3]};
            planes.Add(plane, kRelativeMargin * (rowBound[3] + rowBound[r]));
        }
    }
}

void CPickVolume::AddUserPlanes(const double modelView[16], const double magnitude[4], CPickPlanes& planes) const
{
    // The largest |eye coordinate| of the vertices, per axis.
    double eyeMagnitude[3];
    for (int k = 0; k < 3; ++k) {
        eyeMagnitude[k] = 0.0;
        for (int c = 0; c < 4; ++c)
            eyeMagnitude[k] += std::fabs(At(modelView, k, c)) * magnitude[c];
    }
    for (int i = 0; i < m_userPlaneCount; ++i) {
        const GLenum name = GL_CLIP_PLANE0 + static_cast<GLenum>(i);
        if (!glIsEnabled(name))
            continue;
        double eye[4];
        glGetClipPlane(name, eye);
        // A point p is kept when eye . (model-view p) >= 0: the plane in
        // object coordinates is eye x model-view.
        double plane[4];
        for (int c = 0; c < 4; ++c) {
            plane[c] = 0.0;
            for (int k = 0; k < 4; ++k)
                plane[c] += eye[k] * At(modelView, k, c);
        }
        double bound = std::fabs(eye[3]);
        for (int k = 0; k < 3; ++k)
            bound += std::fabs(eye[k]) * (eyeMagnitude[k] + m_reach[k]);
        planes.Add(plane, kRelativeMargin * bound);
    }
}
