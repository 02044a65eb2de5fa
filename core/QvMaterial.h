// The surface material of a group of triangles, in the terms of OpenGL's
// fixed-function lighting, so a shape model hands it to the material state
// as it is. Colour components lie in 0 to 1.
#pragma once

#include "platform/VeskPlatform.h"

class VESK_API CQvMaterial {
public:
    CQvMaterial();
    virtual ~CQvMaterial();

    float Ambient[4];   // RGBA, default 0.2 grey
    float Diffuse[4];   // RGBA, default 0.8 grey
    float Specular[4];  // RGBA, default black
    float Shininess;    // OpenGL's specular exponent, 0 to 128; default 0
};
