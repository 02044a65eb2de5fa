// The base of the two centre dialogs (the rotation centre and the rendering
// centre). Radio 1204 "ピック点" takes the one picked point, and while it is
// chosen the dialog's pick mode is on; 1205 "存在中心" takes the centre of the
// checked objects' box; 1206 "座標指定" the typed x, y and z. "適用" sets the
// centre and keeps the dialog open; each new dialog starts at "ピック点".
#pragma once

#include "QvDialogModeless.h"
#include "core/QvVector3.h"

class CVesk3DView;
class QButtonGroup;
class QLineEdit;

class CDialogCenterSetting : public CQvDialogModeless {
    Q_OBJECT
public:
    enum Mode { MODE_PICK = 1204, MODE_OBJECTS = 1205, MODE_COORDINATES = 1206 };

    // true reads x, y, z (false, with the message, when one is not a number); false writes them.
    bool UpdateData(bool saveAndValidate);

protected:
    // pickMode: the pick mode of "ピック点"; pickMessage: the message when
    // there is not exactly one pick.
    CDialogCenterSetting(CVesk3DView& view, const char* caption, int pickMode, const char* pickMessage,
                         QWidget* parent);

    // Sets the centre from a point in model coordinates.
    virtual void SetCenter(const TQvVector3f& point) = 0;
    // Sets the centre from the checked objects' box; false when there is none.
    virtual bool SetCenterToObjects() = 0;

    CVesk3DView& View() const { return m_view; }

    void OnOK() override;
    void OnActivate() override;
    void OnDestroy() override;

private:
    void OnRadioMode(int mode);
    // The point of the one pick; false (with the message when the count is
    // not one) when there is none.
    bool GetPickedPoint(TQvVector3f& point);

    CVesk3DView& m_view;
    int m_pickMode;
    const char* m_pickMessage;
    QButtonGroup* m_modes;  // MODE_PICK to MODE_COORDINATES
    QLineEdit* m_edits[3];  // 1007 to 1009
    TQvVector3f m_point;    // x, y, z as last read or written
};
