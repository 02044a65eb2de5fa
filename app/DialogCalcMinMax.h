// "ミニマックス": the bounding box of the picked models and tool paths, as text
// (maximum, minimum and their difference) and drawn with its twelve edge
// lengths.
#pragma once

#include "DialogCalcResult.h"

#include "core/QvVector3.h"

class CDialogCalcMinMax : public CDialogCalcResult {
    Q_OBJECT
public:
    static constexpr int IDD = 402;

    explicit CDialogCalcMinMax(QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    // Replaces the overlays with the box's twelve edges and their lengths.
    static void DrawBox(const TQvVector3f& min, const TQvVector3f& max);
};
