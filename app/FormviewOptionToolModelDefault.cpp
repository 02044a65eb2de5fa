/*
 * Edits how the points and lines of one geometric object look. The constructor copies the object's
 * colours into swatches and its sizes into m_sizes, UpdateData exchanges just the sizes, and
 * ApplySettings writes all four back. The public constructor hands the page's own id to the
 * protected one, which a derived page can call with a different id.
 */
#include "FormviewOptionToolModelDefault.h"

#include "ColorSwatch.h"
#include "OptionPageControls.h"
#include "scene/RenderingObjectGeometricModel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CFormviewOptionToolModelDefault::CFormviewOptionToolModelDefault(CRenderingObjectGeometricModel* object,
                                                                 QWidget* parent)
    : CFormviewOptionToolModelDefault(IDD, object, parent)
{
}

CFormviewOptionToolModelDefault::CFormviewOptionToolModelDefault(int dialogId,
                                                                 CRenderingObjectGeometricModel* object,
                                                                 QWidget* parent)
    : CSettingsPage(dialogId, parent),
      m_object(object),
      m_sizes{object->GetPointSize(), object->GetLineWidth()},
      m_pointColor(MakeChoosingSwatch(1258, this)),
      m_lineColor(MakeChoosingSwatch(1257, this)),
      m_edits{MakeNumberEdit(1190, this), MakeNumberEdit(1179, this)},
      m_grid(new QGridLayout(this))
{
    const std::pair<const char*, QWidget*> rows[4] = {
        {"点の色：", m_pointColor}, {"点の大きさ：", m_edits[0]}, {"線の色：", m_lineColor}, {"線の太さ：", m_edits[1]}};
    for (int row = 0; row < 4; ++row) {
        m_grid->addWidget(new QLabel(QString::fromUtf8(rows[row].first), this), row, 0);
        m_grid->addWidget(rows[row].second, row, 1, Qt::AlignLeft);
    }
    // The spare height goes to row 10, which leaves rows 4 to 9 free for a derived page to fill
    // through Grid().
    m_grid->setRowStretch(10, 1);
    m_grid->setColumnStretch(2, 1);
    m_pointColor->SetColor(object->GetPointColor());
    m_lineColor->SetColor(object->GetLineColor());
    UpdateData(false);
}

bool CFormviewOptionToolModelDefault::UpdateData(bool saveAndValidate)
{
    // Index 0 is the point size and index 1 the line width in both arrays, so the two must keep
    // the same order.
    return DDX_Reals(m_edits, m_sizes, saveAndValidate);
}

void CFormviewOptionToolModelDefault::ApplySettings(bool ok)
{
    // The sizes are read before the first setter runs, so a refused size leaves the object's
    // colours unchanged too.
    if (!ok || !UpdateData(true))
        return;
    m_object->SetPointColor(m_pointColor->GetColor());
    ApplyPointSize(*m_object, m_sizes[0]);
    m_object->SetLineColor(m_lineColor->GetColor());
    ApplyLineWidth(*m_object, m_sizes[1]);
}
