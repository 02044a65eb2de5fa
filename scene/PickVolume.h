// CPickVolume: the pick volume of one selection pass, alive from the moment
// the pick matrix and the view's projection are loaded until the scene has
// been drawn for selection. Each object's select draw asks it for the
// volume's planes in that object's own coordinates, so that it sends OpenGL
// only what can make a hit; the hit records stay those of a pass that sends
// everything.
//
// The planes come from what OpenGL holds, never recomputed: the projection
// read when the volume is made, the model-view matrix in effect at the
// object's draw (a model's position is applied outside its lists), and the
// enabled user clip planes (kept in eye coordinates).
#pragma once

#include "PickPlanes.h"

class CPickVolume {
public:
    // Reads the projection matrix now loaded; the current volume until
    // destroyed. The context must be current.
    CPickVolume();
    ~CPickVolume();
    CPickVolume(const CPickVolume&) = delete;
    CPickVolume& operator=(const CPickVolume&) = delete;

    // The planes of the current volume in the coordinates drawn in now, with
    // margins for the rounding of vertices within `bounds`; no planes (cull
    // nothing) outside a selection pass or while the full pass is forced.
    static CPickPlanes PlanesHere(const CPickBox& bounds);
    // True while PlanesHere gives planes.
    static bool IsActive();
    // For tests: select draws send everything, as a pass without a volume.
    static void ForceFullPass(bool force);

private:
    CPickPlanes Planes(const CPickBox& bounds) const;
    void AddViewPlanes(const double modelView[16], const double magnitude[4], CPickPlanes& planes) const;
    void AddUserPlanes(const double modelView[16], const double magnitude[4], CPickPlanes& planes) const;

    double m_projection[16];  // column-major, as OpenGL gives it
    // Per eye axis, the largest |coordinate| of the volume's corners:
    // rounding in the clip-space form of a user plane grows with it.
    double m_reach[3];
    int m_userPlaneCount;     // GL_MAX_CLIP_PLANES
    CPickVolume* m_previous;  // the volume current before this one
};
