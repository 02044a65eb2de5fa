// "加工開始点": where a tool path's first move starts.
#pragma once

#include "DialogRenderingObjectNumbers.h"

class CRenderingObjectToolPath;

class CDialogRenderingObjectMachiningStartPoint : public CDialogRenderingObjectNumbers {
    Q_OBJECT
public:
    static constexpr int IDD = 362;
    explicit CDialogRenderingObjectMachiningStartPoint(CRenderingObject* object);

protected:
    // The tool path moves the codes that follow from the start point.
    bool ApplyNumbers(const std::vector<float>& numbers) override;
    void OnDestroy() override;

private:
    CRenderingObjectToolPath*
        m_toolPath;  // null when the object is no tool path, and once the window is gone
};
