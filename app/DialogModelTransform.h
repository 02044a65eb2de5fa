// The base of the dialogs that change the picked model in place (move,
// rotate, scale, average its normals) or delete picked facets: each checks
// its input, then the pick, with a message for the first problem; then the
// picks go and the change runs under the wait cursor.
#pragma once

#include "DialogPickTool.h"

#include <functional>

class CRenderingObjectModel;

class CDialogModelTransform : public CDialogPickTool {
    Q_OBJECT
public:
    CDialogModelTransform(int pickMode, const char* caption, QWidget* parent);

protected:
    // Shows `text` in a message box.
    void Message(const char* text);
    // The one picked model, with picks and overlays cleared; null after the
    // message "モデルをピックしてください。" when there is none.
    CRenderingObjectModel* TakePickedModel();
    // Runs `change` under the wait cursor: the view is redrawn when it
    // succeeds, "失敗" is shown when it does not.
    void RunChange(const std::function<bool()>& change);
};
