// Option page 391: the precision the tool model's parts are generated with.
// The options dialog writes it.
#pragma once

#include "SettingsPage.h"

class QLineEdit;

class CFormviewOptionToolModel : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 391;
    // `precision`: the tool model's MakingPrecision.
    CFormviewOptionToolModel(float precision, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    float GetMakingPrecision() const { return m_precision; }

private:
    float m_precision;
    QLineEdit* m_edit;  // 1182
};
