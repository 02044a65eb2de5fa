// What the NC code check dialog and the options dialog's NC-check page share
// about a check's reference value: how its row shows it, the context menu
// that offers to edit it and the "基準値" dialog that edits it. A check whose
// plug-in names no reference value takes none: it shows "N/A" and is never
// edited.
#pragma once

#include <QString>

class QPoint;
class QWidget;

// Column 0 the check name, 1 the reference value's name, 2 the value as
// "%9.4lf"; columns 1 and 2 read "N/A" for a check without a value.
QString NcCheckCellText(const QString& checkName, const QString& referenceName, double value, int column);

// Shows sub-menu "[NcCodeCheck]" with its one item "基準値..." (command
// 32809) at `globalPos`: true when the item was chosen.
bool ExecReferenceValueMenu(QWidget* parent, const QPoint& globalPos);

// Runs the "基準値" dialog on the value: true, with `value` replaced, on OK.
bool EditReferenceValue(QWidget* parent, const QString& referenceName, double& value);
