// "早送り速度": the feed rate a tool path's rapid moves are timed with.
#pragma once

#include "DialogRenderingObjectNumbers.h"

class CRenderingObjectToolPath;

class CDialogRenderingObjectRapidFeedrate : public CDialogRenderingObjectNumbers {
    Q_OBJECT
public:
    static constexpr int IDD = 367;
    explicit CDialogRenderingObjectRapidFeedrate(CRenderingObject* object);

protected:
    // Another rate is given to the rapid moves; an unchanged one keeps everything.
    bool ApplyNumbers(const std::vector<float>& numbers) override;
    void OnDestroy() override;

private:
    CRenderingObjectToolPath*
        m_toolPath;  // null when the object is no tool path, and once the window is gone
};
