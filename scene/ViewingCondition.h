// ViewingCondition: one stored view state of the 3D view (object matrix,
// rotation centre, rendering centre, rendering rate). The track view keeps its
// current camera as one of these, so storing and restoring a slot is a copy.
#pragma once

#include "core/QvVector3.h"

struct ViewingCondition {
    // Column-major as OpenGL keeps matrices: a model point p is shown at M·p,
    // translation in elements 12, 13 and 14.
    float objectMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // In model coordinates (before the object matrix).
    TQvVector3f rotationCenter;
    // In world coordinates (after the object matrix): shown at the window's middle.
    TQvVector3f renderingCenter;
    // Pixels per world unit; always finite and positive.
    float renderingRate = 10.0f;

    // Section "ViewingCondition-%02d" of slot `index`; true saves. A stored
    // rate that is not finite and positive keeps the one held.
    void LoadSaveSettings(bool save, int index);
};
