// "円弧描画精度": the chord tolerance a tool path's arcs are drawn with.
#pragma once

#include "DialogRenderingObjectNumbers.h"

class CRenderingObjectToolPath;

class CDialogRenderingObjectArcPrecision : public CDialogRenderingObjectNumbers {
    Q_OBJECT
public:
    static constexpr int IDD = 352;
    explicit CDialogRenderingObjectArcPrecision(CRenderingObject* object);

protected:
    // Another tolerance tessellates the arcs again (the core caps the points
    // of an arc, so a tiny tolerance stays bounded) under the wait cursor; an
    // unchanged one keeps the arcs and the line list.
    bool ApplyNumbers(const std::vector<float>& numbers) override;
    void OnDestroy() override;

private:
    CRenderingObjectToolPath*
        m_toolPath;  // null when the object is no tool path, and once the window is gone
};
