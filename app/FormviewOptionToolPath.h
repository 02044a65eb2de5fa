// Option page 393: display lists of tool paths, the extensions of NC files,
// whether every file that no model reader takes is read as NC, and whether
// the code list opens after an NC file is read.
#pragma once

#include "SettingsPage.h"

class CVesk3DView;
class QCheckBox;
class QLineEdit;

class CFormviewOptionToolPath : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 393;
    CFormviewOptionToolPath(CVesk3DView* view, QWidget* parent);

    bool UpdateData(bool saveAndValidate) override;
    // The two switches; the NC extensions the text names (NcExtensionsOfText);
    // the other two switches.
    void ApplySettings(bool ok) override;

private:
    // 1134 clicked: the extension text is of use only while it is off.
    void OnClickedAnyExtension();

    CVesk3DView* m_view;  // not owned
    // Point lists, line lists, any file as NC, code list after reading: each 0 or 1.
    int m_switches[4];
    QString m_extensions;   // as "*.nc;*.ncd"
    QCheckBox* m_boxes[4];  // 1151, 1150, 1134, 1144
    QLineEdit* m_extensionEdit;  // 1186
};
