// A named subset of a model's triangles with one material, drawn and picked
// through one shape-model rendering object.
#pragma once

#include "core/QvMaterial.h"

#include <cstdint>
#include <string>
#include <vector>

class CQvModel;

class VESK_API CQvGroup {
public:
    CQvGroup();
    virtual ~CQvGroup();

    std::u16string Name;
    // Indices into the owner's Triangles, each valid (never -1 once a
    // deletion is done); an entry's position is the element index of a face
    // pick. A triangle may belong to several groups or none.
    std::vector<std::int32_t> TriangleIndices;
    CQvMaterial Material;
    // The model that owns this group, or nullptr for a group standing alone
    // (owned and deleted by the shape-model object that shows it).
    CQvModel* Owner = nullptr;
};
