/*
 * Builds a form with one edit per field and moves numbers between the edits and the derived
 * dialog. The derived constructor calls SetNumbers with the object's values; on apply, OnOK reads
 * the edits back and passes them to ApplyNumbers. Edits and numbers are paired by index, in the
 * order of the form's fields.
 */
#include "DialogRenderingObjectNumbers.h"

#include "DataExchange.h"
#include "DialogButtons.h"
#include "MainFrame.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDialogRenderingObjectNumbers::CDialogRenderingObjectNumbers(int dialogId, CRenderingObject* object,
                                                             const Form& form)
    : CDialogRenderingObject(dialogId, object), m_numbers(form.Fields.size(), 0.0f)
{
    setWindowTitle(QString::fromUtf8(form.Caption));
    const auto [apply, close] = MakeApplyCloseButtons(this);
    auto* grid = new QGridLayout(this);
    int row = 0;
    if (form.Heading)
        grid->addWidget(new QLabel(QString::fromUtf8(form.Heading), this), row++, 0, 1, 2);
    for (const Field& field : form.Fields) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("c%1").arg(field.Id));
        edit->setAlignment(Qt::AlignRight);
        if (field.Label)
            grid->addWidget(new QLabel(QString::fromUtf8(field.Label), this), row, 0);
        grid->addWidget(edit, row++, 1);
        m_edits.push_back(edit);
    }
    grid->addWidget(apply, 0, 2);
    grid->addWidget(close, 1, 2);
    // Shows zeros for now; a derived constructor that finds its kind of object replaces them.
    SetNumbers(m_numbers);
}

void CDialogRenderingObjectNumbers::SetNumbers(const std::vector<float>& numbers)
{
    // The loop below indexes by edit, so the vector needs at least one number per edit.
    m_numbers = numbers;
    for (std::size_t i = 0; i < m_edits.size(); ++i)
        DDX_Text(m_edits[i], m_numbers[i], false);
}

void CDialogRenderingObjectNumbers::OnOK()
{
    // Reading goes into a copy, so when the second of three edits is refused, m_numbers doesn't
    // keep the first one's new value.
    std::vector<float> numbers = m_numbers;
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        if (!DDX_Text(m_edits[i], numbers[i], true))
            return;
    }
    m_numbers = numbers;
    if (ApplyNumbers(m_numbers))
        CMainFrame::InvalidateActiveView();
}
