// The base of the per-object dialogs that edit one to three real numbers in
// plain edits: the arc precision and the rapid feed rate of a tool path (one
// number), its machining start point and a model's position (x, y, z). The
// numbers are read from the object when the dialog is made (0 when the object
// is not of the dialog's kind) and written back only by "適用".
#pragma once

#include "DialogRenderingObject.h"

#include <vector>

class QLineEdit;

class CDialogRenderingObjectNumbers : public CDialogRenderingObject {
    Q_OBJECT
public:
    QLineEdit* Edit(int index) const { return m_edits[index]; }

    struct Field {
        int Id;
        const char* Label;  // left of the edit, or null
    };
    struct Form {
        const char* Caption;
        const char* Heading;  // above the edits, or null
        std::vector<Field> Fields;
    };

protected:
    CDialogRenderingObjectNumbers(int dialogId, CRenderingObject* object, const Form& form);

    // Shows the numbers (one per field) in the edits.
    void SetNumbers(const std::vector<float>& numbers);
    // "適用": reads every edit (the data exchange's message and nothing else
    // when one is refused), hands the numbers to ApplyNumbers and invalidates the view.
    void OnOK() override;
    // Writes the numbers into the object; false when nothing was written, so
    // the view is left alone.
    virtual bool ApplyNumbers(const std::vector<float>& numbers) = 0;

private:
    std::vector<QLineEdit*> m_edits;
    std::vector<float> m_numbers;  // one per edit, as last shown or read
};
