#include "DialogElementProperty.h"

#include "scene/Vesk3DManagerPickObject.h"

#include <QPushButton>

namespace {

// In the order of the pick modes from PM_ELEMENT_POINT on.
constexpr const char* kElementModes[] = {"点", "線分", "面分", "描画オブジェクト"};

}  // namespace

CDialogElementProperty::CDialogElementProperty(QWidget* parent)
    : CDialogPickReport("要素特性", "要素特性モード", kElementModes, CVesk3DManagerPickObject::PM_ELEMENT_POINT,
                        parent)
{
    // Here "ピックリセット" comes last in the tab order.
    setTabOrder(findChild<QWidget*>(QStringLiteral("c1181")), findChild<QPushButton*>(QStringLiteral("c1113")));
}
