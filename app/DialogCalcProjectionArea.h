// "投影面積": the area the picked models cover seen from above (their united
// outlines on the XY plane, overlaps counted once), with the outline drawn a
// tenth of the models' height below them.
#pragma once

#include "DialogCalcResult.h"

#include "core/PolygonWithHoles.h"

#include <vector>

class CVesk3DView;

class CDialogCalcProjectionArea : public CDialogCalcResult {
    Q_OBJECT
public:
    static constexpr int IDD = 339;

    // The view holds the outline settings (grid pitch or division count).
    CDialogCalcProjectionArea(CVesk3DView& view, QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    // The united outline of the picked models and their height range; false
    // when a pick is not a whole model or an outline cannot be made.
    bool CollectOutlines(std::vector<PolygonWithHoles>& outlines, float& zmin, float& zmax) const;
    // Replaces the overlays with the closed rings of `outlines` at height z.
    static void DrawOutlines(const std::vector<PolygonWithHoles>& outlines, float z);

    CVesk3DView& m_view;  // the dialog's parent: it outlives the dialog
};
