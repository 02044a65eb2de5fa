/*
 * Builds the settings form of the code list and moves four values between its public fields and
 * its controls. Showing the dialog copies the fields into the controls; OK copies them back and
 * closes the dialog only when the three text fields are accepted, so a caller sets the fields
 * before showing it and reads them after acceptance.
 */
#include "DialogRenderingObjectCodeListSetting.h"

#include "DataExchange.h"
#include "DialogButtons.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The object name is the letter c followed by the control number, so 1197 gives "c1197".
template <class Control> Control* Named(int id, QWidget* parent)
{
    auto* control = new Control(parent);
    control->setObjectName(QStringLiteral("c%1").arg(id));
    return control;
}

QLabel* Label(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

CDialogRenderingObjectCodeListSetting::CDialogRenderingObjectCodeListSetting(QWidget* parent)
    : QDialog(parent),
      m_intervalEdit(Named<QLineEdit>(1197, this)),
      m_countEdit(Named<QLineEdit>(1170, this)),
      m_unitCombo(Named<QComboBox>(1156, this)),
      m_elementEdit(Named<QLineEdit>(1164, this))
{
    setWindowTitle(QStringLiteral("コードリスト設定"));
    // The entries follow the order of CodeListStepUnit, because UpdateData stores the bare index:
    // the second entry gives 1, CLSU_CUTTING_RUN.
    m_unitCombo->addItems({QStringLiteral("行"), QStringLiteral("非切削-切削区間"), QStringLiteral("切削-非切削区間")});
    const auto [ok, cancel] = MakeOkCancelButtons(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(Label("更新間隔：", this), 0, 0);
    layout->addWidget(m_intervalEdit, 0, 1);
    layout->addWidget(Label("[秒]", this), 0, 2);
    layout->addWidget(Label("更新単位：", this), 1, 0);
    layout->addWidget(m_countEdit, 1, 1);
    layout->addWidget(m_unitCombo, 1, 2);
    layout->addWidget(Label("描画要素数：", this), 2, 0);
    layout->addWidget(m_elementEdit, 2, 1);
    layout->addWidget(Label("[更新単位]", this), 2, 2);
    layout->addWidget(ok, 0, 3);
    layout->addWidget(cancel, 1, 3);
}

bool CDialogRenderingObjectCodeListSetting::UpdateData(bool saveAndValidate)
{
    // The first refused field ends the exchange, so the fields after it and UpdateUnit keep their
    // old values.
    if (!DDX_Text(m_intervalEdit, UpdateInterval, saveAndValidate) ||
        !DDX_Text(m_countEdit, UpdateCount, saveAndValidate) ||
        !DDX_Text(m_elementEdit, DrawElementCount, saveAndValidate))
        return false;
    if (saveAndValidate)
        UpdateUnit = m_unitCombo->currentIndex();
    else
        m_unitCombo->setCurrentIndex(UpdateUnit);
    return true;
}

void CDialogRenderingObjectCodeListSetting::showEvent(QShowEvent* event)
{
    UpdateData(false);
    QDialog::showEvent(event);
}

void CDialogRenderingObjectCodeListSetting::accept()
{
    if (UpdateData(true))
        QDialog::accept();
}
