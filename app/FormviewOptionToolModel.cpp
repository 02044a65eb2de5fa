/*
 * Shows one precision value in an edit field and keeps it in m_precision, from where
 * GetMakingPrecision returns it.
 */
#include "FormviewOptionToolModel.h"

#include "DataExchange.h"
#include "OptionPageControls.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CFormviewOptionToolModel::CFormviewOptionToolModel(float precision, QWidget* parent)
    : CSettingsPage(IDD, parent), m_precision(precision), m_edit(MakeNumberEdit(1182, this))
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("作成精度："), this), 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(2, 1);
    UpdateData(false);
}

bool CFormviewOptionToolModel::UpdateData(bool saveAndValidate)
{
    // The result of the exchange is passed on, so a text that it refuses makes the whole page
    // refuse.
    return DDX_Text(m_edit, m_precision, saveAndValidate);
}
