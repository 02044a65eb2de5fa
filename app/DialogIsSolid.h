// "ソリッド判定": whether the one picked model is closed; when it is not, its
// open edges are listed and drawn.
#pragma once

#include "DialogCalcResult.h"

#include "core/MeshMeasures.h"

#include <vector>

class CDialogIsSolid : public CDialogCalcResult {
    Q_OBJECT
public:
    static constexpr int IDD = 344;

    explicit CDialogIsSolid(QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    // Replaces the overlays with one line per open edge.
    static void DrawOpenEdges(const CQvModel& model, const std::vector<OpenEdge>& edges);
};
