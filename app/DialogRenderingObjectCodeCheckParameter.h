// The modal "基準値" dialog: edits the reference value of one NC code check,
// showing the value's name beside it.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

class CDialogRenderingObjectCodeCheckParameter : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 354;
    explicit CDialogRenderingObjectCodeCheckParameter(QWidget* parent = nullptr);

    // Written into the controls when the dialog shows; read back by OK.
    QString ReferenceValueName;
    double ReferenceValue = 0.0;

    // Both directions of the exchange; false when the value is refused.
    bool UpdateData(bool saveAndValidate);

protected:
    void showEvent(QShowEvent* event) override;
    // OK closes only with a value that is a number.
    void accept() override;

private:
    QLabel* m_nameLabel;   // 1241
    QLineEdit* m_valueEdit;  // 1188
};
