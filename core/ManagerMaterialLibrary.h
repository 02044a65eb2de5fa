// The process-wide list of named material presets: the import hands them to
// groups in turn, the material page offers them by name.
#pragma once

#include "core/QvMaterialWithName.h"
#include "core/QvSingleton.h"

#include <vector>

class VESK_API CManagerMaterialLibrary : public CQvSingleton<CManagerMaterialLibrary> {
public:
    CManagerMaterialLibrary();
    virtual ~CManagerMaterialLibrary();

    // Appends the 24 presets in their fixed order (called once at start-up).
    void CreatePresets();
    // Preset (index modulo the preset count): callers count up without bound
    // and rely on the wrap-around. The default material while the list is empty.
    CQvMaterial GetMaterial(unsigned index) const;

    // Empty until CreatePresets; the material-library dialog lists it in order.
    std::vector<CQvMaterialWithName> Presets;
};
