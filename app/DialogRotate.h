// "回転移動": turns the picked model about the axis from a start point to an
// end point by an angle in degrees. The axis is drawn while the dialog is
// active and follows the typing.
#pragma once

#include "DialogModelTransform.h"

#include "core/QvVector3.h"

#include <QString>

class CDialogRotate : public CDialogModelTransform {
    Q_OBJECT
public:
    static constexpr int IDD = 370;

    explicit CDialogRotate(QWidget* parent = nullptr);

    // A text as the C runtime's _wtof reads it: the number its start spells
    // (blanks before it skipped), 0 when it starts with none. A number beyond
    // the float range reads as 0 too, so no infinity reaches the model.
    static float TextToFloat(const QString& text);

protected:
    void OnOK() override;
    // Sets the pick mode, then draws the axis.
    void OnActivate() override;

private:
    // Replaces the overlays with the axis from start to end.
    void ShowAxis();
    TQvVector3f AxisPoint(int first) const;

    // Start x, y, z, end x, y, z, angle: kept as typed, read when used.
    QString m_texts[7] = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                          QStringLiteral("0"), QStringLiteral("10"), QStringLiteral("0")};
    QLineEdit* m_edits[7];  // 1007 to 1012, 1165
};
