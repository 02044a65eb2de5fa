// "物質ライブラリ": the modal choice of one preset of the material library by name.
#pragma once

#include <QDialog>

class QComboBox;

class CDialogMaterialLibrary : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 346;
    explicit CDialogMaterialLibrary(QWidget* parent = nullptr);

    // The chosen preset's index: set by the caller before running (-1: none
    // chosen), read after OK.
    int SelectedIndex = -1;

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    QComboBox* m_list;  // 1153
};
