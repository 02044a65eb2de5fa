/*
 * Edits the drawing looks and program settings of one tool path object. The eight real numbers use
 * the Field enum as a common index into kEditIds, m_edits and m_values, so a single DDX_Reals call
 * exchanges them, while the colour mode goes through its drop list and the colour stays in its
 * swatch. The values come from the object and its code array when the page is built, and
 * ApplySettings returns them through the object's setters.
 */
#include "FormviewOptionToolPathDefault.h"

#include "ColorSwatch.h"
#include "OptionPageControls.h"
#include "scene/RenderingObjectToolPath.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// The order follows the Field enum: entry 5, id 1166, is ARC_PRECISION. A new field needs its id
// at the matching place here.
constexpr int kEditIds[] = {1190, 1179, 1007, 1008, 1009, 1166, 1192, 1176};

}  // namespace

CFormviewOptionToolPathDefault::CFormviewOptionToolPathDefault(CRenderingObjectToolPath* object, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_object(object),
      m_lineColorMode(object->GetLineColorMode()),
      m_pointColor(MakeChoosingSwatch(1243, this)),
      m_lineColorModes(MakeDropList(1153, {"単色", "コード別", "速度別", "長さ別"}, this))
{
    for (int i = 0; i < FIELD_COUNT; ++i)
        m_edits[i] = MakeNumberEdit(kEditIds[i], this);
    auto* grid = new QGridLayout(this);
    const auto addRow = [&](int row, const char* label, QWidget* control) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0);
        grid->addWidget(control, row, 1, Qt::AlignLeft);
    };
    addRow(0, "点の色：", m_pointColor);
    addRow(1, "点の大きさ：", m_edits[POINT_SIZE]);
    addRow(2, "線の色モード：", m_lineColorModes);
    addRow(3, "線の太さ：", m_edits[LINE_WIDTH]);
    grid->addWidget(new QLabel(QStringLiteral("加工開始点( X Y Z )："), this), 4, 0);
    auto* start = new QHBoxLayout;
    // START_X to START_Z must stay consecutive in the enum, as this loop steps through 2, 3 and 4.
    for (int i = START_X; i <= START_Z; ++i)
        start->addWidget(m_edits[i]);
    // The three coordinates share one layout across columns 1 and 2, since addRow places a single
    // control.
    grid->addLayout(start, 4, 1, 1, 2, Qt::AlignLeft);
    addRow(5, "円弧描画精度：", m_edits[ARC_PRECISION]);
    addRow(6, "早送り速度[mm/min]：", m_edits[RAPID_FEEDRATE]);
    addRow(7, "最小設定単位：", m_edits[LEAST_INCREMENT]);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(2, 1);

    const CQvNcCodePtrArray& codes = object->GetCodes();
    m_pointColor->SetColor(object->GetPointColor());
    m_values[POINT_SIZE] = object->GetPointSize();
    m_values[LINE_WIDTH] = object->GetLineWidth();
    m_values[START_X] = codes.MachiningStartPoint.x;
    m_values[START_Y] = codes.MachiningStartPoint.y;
    m_values[START_Z] = codes.MachiningStartPoint.z;
    m_values[ARC_PRECISION] = codes.ArcPrecision;
    m_values[RAPID_FEEDRATE] = codes.RapidFeedrate;
    m_values[LEAST_INCREMENT] = codes.LeastInputIncrement;
    UpdateData(false);
}

bool CFormviewOptionToolPathDefault::UpdateData(bool saveAndValidate)
{
    // The numbers come first: when one is refused, the function returns before m_lineColorMode is
    // touched.
    if (!DDX_Reals(m_edits, m_values, saveAndValidate))
        return false;
    DDX_CBIndex(m_lineColorModes, m_lineColorMode, saveAndValidate);
    return true;
}

void CFormviewOptionToolPathDefault::ApplySettings(bool ok)
{
    // The whole page is read before the first setter runs, so a refused number leaves the object
    // as it was.
    if (!ok || !UpdateData(true))
        return;
    m_object->SetPointColor(m_pointColor->GetColor());
    ApplyPointSize(*m_object, m_values[POINT_SIZE]);
    m_object->SetLineColorMode(m_lineColorMode);
    ApplyLineWidth(*m_object, m_values[LINE_WIDTH]);
    m_object->SetArcPrecision(m_values[ARC_PRECISION]);
    m_object->SetRapidFeedrate(m_values[RAPID_FEEDRATE]);
    m_object->SetMachiningStartPoint({m_values[START_X], m_values[START_Y], m_values[START_Z]});
    m_object->SetLeastInputIncrement(m_values[LEAST_INCREMENT]);
}
