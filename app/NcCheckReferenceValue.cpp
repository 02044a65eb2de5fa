/*
 * Formats the cells of a check's row and runs the menu and the modal dialog that change its
 * reference value. Nothing is kept between calls: the caller holds the value and passes it in each
 * time.
 */
#include "NcCheckReferenceValue.h"

#include "DialogRenderingObjectCodeCheckParameter.h"
#include "scene/PrintfText.h"

#include <QMenu>

namespace {

constexpr int kReferenceValueCommand = 32809;  // "基準値..."

}  // namespace

QString NcCheckCellText(const QString& checkName, const QString& referenceName, double value, int column)
{
    const bool hasValue = !referenceName.isEmpty();
    switch (column) {
    case 0: return checkName;
    case 1: return hasValue ? referenceName : QStringLiteral("N/A");
    // The value is ignored when the name is empty; otherwise 1.5 becomes "   1.5000", padded to
    // nine characters.
    case 2: return hasValue ? PrintfText("%9.4lf", value) : QStringLiteral("N/A");
    default: return {};
    }
}

bool ExecReferenceValueMenu(QWidget* parent, const QPoint& globalPos)
{
    QMenu menu(QStringLiteral("[NcCodeCheck]"), parent);
    QAction* reference = menu.addAction(QStringLiteral("基準値..."));
    reference->setData(kReferenceValueCommand);
    // A dismissed menu returns null, which never equals the item.
    return menu.exec(globalPos) == reference;
}

bool EditReferenceValue(QWidget* parent, const QString& referenceName, double& value)
{
    CDialogRenderingObjectCodeCheckParameter parameter(parent);
    parameter.ReferenceValueName = referenceName;
    parameter.ReferenceValue = value;
    // The dialog edits its own copy, so cancelling leaves the caller's value untouched.
    if (parameter.exec() != QDialog::Accepted)
        return false;
    value = parameter.ReferenceValue;
    return true;
}
