// The base of the per-object dialogs that edit one real value with an edit,
// an up-down and a slider: the face alpha, the line width and the point size.
// The value is read from the object when the dialog is made and written back
// only by "適用"; "閉じる", Escape and the close box drop it.
#pragma once

#include "DialogRenderingObject.h"
#include "FloatSliderRow.h"

class CDialogRenderingObjectSliderValue : public CDialogRenderingObject {
    Q_OBJECT
public:
    FloatSliderRow* Row() const { return m_row; }

    struct Form {
        const char* Caption;
        const char* Label;  // left of the edit
        SliderRowIds Ids;
        int Scale;         // slider positions per unit
        float Maximum;     // the up-down's clamp; the slider's end
        const char* Note;  // under the slider, or null
    };

protected:
    // `value`: the object's value the dialog starts from.
    CDialogRenderingObjectSliderValue(int dialogId, CRenderingObject* object, const Form& form,
                                      float value);

    // "適用": reads the edit (the data exchange's message and nothing else
    // when refused), hands the value to ApplyValue and invalidates the view.
    void OnOK() override;
    // Writes the value into the object.
    virtual void ApplyValue(float value) = 0;

private:
    FloatSliderRow* m_row;
};
