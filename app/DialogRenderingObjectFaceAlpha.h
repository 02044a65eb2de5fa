// "面の透明度": the face alpha of a shape model, 0 transparent to 1 opaque.
#pragma once

#include "DialogRenderingObjectSliderValue.h"

class CDialogRenderingObjectFaceAlpha : public CDialogRenderingObjectSliderValue {
    Q_OBJECT
public:
    static constexpr int IDD = 357;
    explicit CDialogRenderingObjectFaceAlpha(CRenderingObject* object);

protected:
    // The object clamps it to 0..1 and drops its face list when it changes.
    void ApplyValue(float value) override;
};
