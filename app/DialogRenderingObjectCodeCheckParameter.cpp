/*
 * Lets the user edit one number through public fields: the caller fills them, showing the dialog
 * copies them into the controls, and accepting copies the number back before the dialog closes.
 * Closing by reject copies nothing.
 */
#include "DialogRenderingObjectCodeCheckParameter.h"

#include "DataExchange.h"
#include "DialogButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDialogRenderingObjectCodeCheckParameter::CDialogRenderingObjectCodeCheckParameter(QWidget* parent)
    : QDialog(parent), m_nameLabel(new QLabel(this)), m_valueEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("基準値"));
    m_nameLabel->setObjectName(QStringLiteral("c1241"));
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_valueEdit->setObjectName(QStringLiteral("c1188"));
    const auto [ok, cancel] = MakeOkCancelButtons(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(m_nameLabel, 0, 0);
    layout->addWidget(m_valueEdit, 0, 1);
    layout->addWidget(ok, 0, 2);
    layout->addWidget(cancel, 1, 2);
}

bool CDialogRenderingObjectCodeCheckParameter::UpdateData(bool saveAndValidate)
{
    // The name travels one way only, as a label has nothing to read back.
    if (!saveAndValidate)
        m_nameLabel->setText(ReferenceValueName);
    return DDX_Text(m_valueEdit, ReferenceValue, saveAndValidate);
}

void CDialogRenderingObjectCodeCheckParameter::showEvent(QShowEvent* event)
{
    // Each show event refills the controls from the fields, replacing any text left from before.
    UpdateData(false);
    QDialog::showEvent(event);
}

void CDialogRenderingObjectCodeCheckParameter::accept()
{
    // A refused value skips the base call, so the dialog stays open with the entry.
    if (UpdateData(true))
        QDialog::accept();
}
