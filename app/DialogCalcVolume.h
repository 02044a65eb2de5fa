// "体積": the volume enclosed by the one picked model, when it is closed.
#pragma once

#include "DialogCalcResult.h"

class CDialogCalcVolume : public CDialogCalcResult {
    Q_OBJECT
public:
    static constexpr int IDD = 340;

    explicit CDialogCalcVolume(QWidget* parent = nullptr);

protected:
    void OnOK() override;
};
