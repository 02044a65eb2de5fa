// "線の色" of a tool path: how its moves are coloured: single colour, by G
// code, by feed rate or by length, with the page of each.
#pragma once

#include "DialogRenderingObjectColorScheme.h"

class CRenderingObjectToolPath;

class CDialogRenderingObjectToolPathColor : public CDialogRenderingObjectColorScheme {
    Q_OBJECT
public:
    static constexpr int IDD = 368;
    explicit CDialogRenderingObjectToolPathColor(CRenderingObject* object);

protected:
    // Pages: single colour, code, feed rate, length.
    bool ApplyMode(int mode) override;
    void ApplySingleColor(ColorValue color) override;
    void OnDestroy() override;

private:
    CRenderingObjectToolPath*
        m_toolPath;  // null when the object is no tool path, and once the window is gone
};
