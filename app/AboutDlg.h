// The About dialog: the product title and the version text.
#pragma once

#include <QDialog>

class QLabel;

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // Sets the caption and pushes the product name and version into the controls.
    bool OnInitDialog();

private:
    void DoDataExchange();

    QString m_productName;  // shown in control 1240
    QString m_version;      // shown in control 1262
    QLabel* m_productNameLabel;
    QLabel* m_versionLabel;
};
