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
    // The mode; the single colour when its page's values are accepted; then
    // the code, feed-rate and length pages.
    void ApplyScheme() override;
    void OnDestroy() override;

private:
    CRenderingObjectToolPath* m_toolPath;  // null when the object is no tool path, and once the window is gone
};
