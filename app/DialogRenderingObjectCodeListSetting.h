// The modal "コードリスト設定" dialog: the code list's stepping interval,
// step size and unit, and the size of the drawn window.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLineEdit;

class CDialogRenderingObjectCodeListSetting : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 356;
    explicit CDialogRenderingObjectCodeListSetting(QWidget* parent = nullptr);

    // Written into the controls when the dialog shows; read back by OK.
    double UpdateInterval = 0.0;       // seconds
    std::uint32_t UpdateCount = 0;     // units per step
    std::uint32_t DrawElementCount = 0;  // steps in the drawn window, 0: no window
    int UpdateUnit = 0;                // the combo's selection index

    // Both directions of the exchange; false when a field is refused.
    bool UpdateData(bool saveAndValidate);

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    QLineEdit* m_intervalEdit;  // 1197
    QLineEdit* m_countEdit;     // 1170
    QComboBox* m_unitCombo;     // 1156
    QLineEdit* m_elementEdit;   // 1164
};
