// A material with a display name: the presets of the material library.
#pragma once

#include "core/QvMaterial.h"

#include <string>

class VESK_API CQvMaterialWithName : public CQvMaterial {
public:
    // Starts from the defaults and sets the nine colour components and the
    // shininess; the three alphas stay 1.
    CQvMaterialWithName(std::u16string name, float ambientR, float ambientG, float ambientB, float diffuseR,
                        float diffuseG, float diffuseB, float specularR, float specularG, float specularB,
                        float shininess);
    CQvMaterialWithName(const CQvMaterialWithName&) = default;
    CQvMaterialWithName& operator=(const CQvMaterialWithName&) = default;
    ~CQvMaterialWithName() override;

    std::u16string Name;
};
