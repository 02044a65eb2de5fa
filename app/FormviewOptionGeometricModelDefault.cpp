/*
 * Adds a face colour mode and a face alpha to the base page, whose grid, object and four values it
 * reuses. UpdateData and ApplySettings each run the base version first and then handle the two
 * added values.
 */
#include "FormviewOptionGeometricModelDefault.h"

#include "DataExchange.h"
#include "OptionPageControls.h"
#include "scene/RenderingObjectGeometricModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CFormviewOptionGeometricModelDefault::CFormviewOptionGeometricModelDefault(CRenderingObjectGeometricModel* object,
                                                                           QWidget* parent)
    : CFormviewOptionToolModelDefault(IDD, object, parent),
      m_faceColorModes(MakeDropList(1153, {"単色", "物質的", "勾配別", "面積別"}, this)),
      m_alphaEdit(MakeNumberEdit(1169, this)),
      m_faceColorMode(object->GetFaceColorMode()),
      m_alpha(object->GetFaceAlpha())
{
    // The base's grid is continued from row 4.
    QGridLayout* grid = Grid();
    grid->addWidget(new QLabel(QStringLiteral("面の色モード："), this), 4, 0);
    grid->addWidget(m_faceColorModes, 4, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("面の透明度："), this), 5, 0);
    grid->addWidget(m_alphaEdit, 5, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("(透明 0.0～1.0 不透明)"), this), 6, 1, 1, 2);
    // The base constructor cannot show the two added values: while it runs, a virtual call does
    // not reach this class and these controls do not exist yet.
    UpdateData(false);
}

bool CFormviewOptionGeometricModelDefault::UpdateData(bool saveAndValidate)
{
    if (!CFormviewOptionToolModelDefault::UpdateData(saveAndValidate))
        return false;
    // Text that is not a number leaves m_alpha as it was, though the base has already taken its
    // own values by then.
    float alpha = m_alpha;
    if (!DDX_Text(m_alphaEdit, alpha, saveAndValidate))
        return false;
    m_alpha = alpha;
    DDX_CBIndex(m_faceColorModes, m_faceColorMode, saveAndValidate);
    return true;
}

void CFormviewOptionGeometricModelDefault::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    // The whole page was read above, so an unreadable alpha stops the base from writing its values
    // too.
    CFormviewOptionToolModelDefault::ApplySettings(true);
    // A negative index, which a combo box without a selection has, keeps the object's present
    // mode.
    if (m_faceColorMode >= 0)
        Object()->SetFaceColorMode(m_faceColorMode);
    Object()->SetFaceAlpha(m_alpha, false);
}
