/*
 * Moves one view state between memory and its own profile section, using the same ExchangeReal
 * calls for both directions so that saving and loading can't differ in their key names.
 */
#include "scene/ViewingCondition.h"

#include "PrintfText.h"
#include "scene/SettingsProfile.h"

#include <cmath>

void ViewingCondition::LoadSaveSettings(bool save, int index)
{
    // Slot 3 uses the section "ViewingCondition-03".
    CSettingsProfile profile(PrintfText("ViewingCondition-%02d", index));
    // "OBJECTXFORM[i][j]" holds element 4i + j (column i, row j).
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            profile.ExchangeReal(save, PrintfText("OBJECTXFORM[%d][%d]", i, j),
                                 objectMatrix[4 * i + j]);
    profile.ExchangeReal(save, QStringLiteral("ROTATIONCENTERX"), rotationCenter.x);
    profile.ExchangeReal(save, QStringLiteral("ROTATIONCENTERY"), rotationCenter.y);
    profile.ExchangeReal(save, QStringLiteral("ROTATIONCENTERZ"), rotationCenter.z);
    profile.ExchangeReal(save, QStringLiteral("RENDERINGCENTERX"), renderingCenter.x);
    profile.ExchangeReal(save, QStringLiteral("RENDERINGCENTERY"), renderingCenter.y);
    profile.ExchangeReal(save, QStringLiteral("RENDERINGCENTERZ"), renderingCenter.z);
    // Exchanged through a copy, so that a stored 0 or NaN is tested before it can reach the
    // member.
    float rate = renderingRate;
    profile.ExchangeReal(save, QStringLiteral("RENDERINGRATE"), rate);
    if (std::isfinite(rate) && rate > 0.0f)
        renderingRate = rate;
}
