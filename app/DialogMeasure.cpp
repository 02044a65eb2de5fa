#include "DialogMeasure.h"

#include "scene/Vesk3DManagerPickObject.h"

namespace {

// In the order of the pick modes from PM_MEASURE_COORDINATE on.
constexpr const char* kMeasureModes[] = {
    "座標値（１点ピック）",     "距離（２点ピック）",   "距離（１点－１面ピック）", "角度（３点ピック）",
    "角度（２面ピック）",       "円半径（３点ピック）", "平面方程式（３点ピック）",
};

}  // namespace

CDialogMeasure::CDialogMeasure(QWidget* parent)
    : CDialogPickReport("測定", "測定モード", kMeasureModes, CVesk3DManagerPickObject::PM_MEASURE_COORDINATE,
                        parent)
{
}
