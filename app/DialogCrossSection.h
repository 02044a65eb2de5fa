// "断面表示": clips the scene by a plane through a picked point with the normal
// typed in. The view keeps the plane and clips with it while this dialog is
// open; closing keeps the plane for the next opening, "ピックリセット" drops it.
#pragma once

#include "DialogPickTool.h"

#include <QPointer>

class CVesk3DView;
class QCheckBox;
class QLineEdit;

class CDialogCrossSection : public CDialogPickTool {
    Q_OBJECT
public:
    static constexpr int IDD = 341;

    CDialogCrossSection(CVesk3DView& view, QWidget* parent = nullptr);

    // The pick handler of the cross-section mode, also run by the normal's
    // edits and the invert box: the plane through the one picked point.
    // `quiet` refuses a normal that is not a number without a message.
    void UpdatePlane(bool quiet = false);

protected:
    void OnDestroy() override;
    // Drops the plane too; the dialog stays open.
    void OnButtonPickReset() override;

private:
    // Reads the edits into the normal; false, the normal as it was, when one
    // of them is not a number.
    bool ReadNormal(bool quiet);

    QPointer<CVesk3DView> m_view;  // gone first when the main window closes
    float m_normal[3] = {0.0f, 0.0f, 1.0f};
    bool m_invert = false;         // 可視領域反転: keep the side the normal points to
    QLineEdit* m_normalEdits[3];   // 1007, 1008, 1009
    QCheckBox* m_invertBox;        // 1139
};
