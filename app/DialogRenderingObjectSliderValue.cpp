/*
 * Lays out one slider row with its buttons and carries a single value from the constructor's
 * argument to the derived class's ApplyValue. The row holds the value in between, and the object
 * is changed only from OnOK.
 */
#include "DialogRenderingObjectSliderValue.h"

#include "DialogButtons.h"
#include "MainFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CDialogRenderingObjectSliderValue::CDialogRenderingObjectSliderValue(int dialogId,
                                                                     CRenderingObject* object,
                                                                     const Form& form, float value)
    : CDialogRenderingObject(dialogId, object),
      m_row(new FloatSliderRow(form.Ids, form.Scale, form.Maximum, this))
{
    setWindowTitle(QString::fromUtf8(form.Caption));
    const auto [apply, close] = MakeApplyCloseButtons(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8(form.Label), this), 0, 0);
    m_row->AddTo(grid, 0, 1);
    if (form.Note)
        grid->addWidget(new QLabel(QString::fromUtf8(form.Note), this), 1, 3);
    grid->addWidget(apply, 0, 4);
    grid->addWidget(close, 1, 4);
    m_row->SetValue(value);
    // The up-down steps what the edit shows, or nothing when it is refused.
    m_row->SetReadBeforeStep([this] { return m_row->UpdateData(true); });
}

void CDialogRenderingObjectSliderValue::OnOK()
{
    // The object is tested first, so without one the edit isn't read and no message appears. This
    // test also lets an ApplyValue override use TargetObject() without checking it.
    if (!TargetObject() || !m_row->UpdateData(true))
        return;
    // Value() is taken after UpdateData(true), so it is the number just read from the edit.
    ApplyValue(m_row->Value());
    CMainFrame::InvalidateActiveView();
}
