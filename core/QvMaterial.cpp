/*
 * Gives a material its default colours and builds the named presets on top of them.
 */
#include "core/QvMaterial.h"
#include "core/QvMaterialWithName.h"

#include <utility>

// The class gives these members no initialisers, so one left out here would hold an indeterminate
// value.
CQvMaterial::CQvMaterial()
    : Ambient{0.2f, 0.2f, 0.2f, 1.0f},
      Diffuse{0.8f, 0.8f, 0.8f, 1.0f},
      Specular{0.0f, 0.0f, 0.0f, 1.0f},
      Shininess(0.0f)
{
}

CQvMaterial::~CQvMaterial() = default;

CQvMaterialWithName::CQvMaterialWithName(std::u16string name, float ambientR, float ambientG, float ambientB,
                                         float diffuseR, float diffuseG, float diffuseB, float specularR,
                                         float specularG, float specularB, float shininess)
    : Name(std::move(name))
{
    // The base constructor has already run, so index 3 of each array, not written here, keeps its
    // default.
    Ambient[0] = ambientR;
    Ambient[1] = ambientG;
    Ambient[2] = ambientB;
    Diffuse[0] = diffuseR;
    Diffuse[1] = diffuseG;
    Diffuse[2] = diffuseB;
    Specular[0] = specularR;
    Specular[1] = specularG;
    Specular[2] = specularB;
    Shininess = shininess;
}

CQvMaterialWithName::~CQvMaterialWithName() = default;
