// "平行移動": moves the picked model by the offset typed in.
#pragma once

#include "DialogModelTransform.h"

class CDialogTranslate : public CDialogModelTransform {
    Q_OBJECT
public:
    static constexpr int IDD = 375;

    explicit CDialogTranslate(QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    float m_offset[3] = {0.0f, 0.0f, 0.0f};
    QLineEdit* m_edits[3];  // 1007, 1008, 1009
};
