// "拡大縮小": scales the picked model about the origin by the factor typed in.
#pragma once

#include "DialogModelTransform.h"

class CDialogEnlarge : public CDialogModelTransform {
    Q_OBJECT
public:
    static constexpr int IDD = 404;

    explicit CDialogEnlarge(QWidget* parent = nullptr);

protected:
    void OnOK() override;

private:
    float m_factor = 1.0f;
    QLineEdit* m_edit;  // 1181
};
