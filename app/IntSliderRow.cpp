/*
 * Keeps one accepted whole number in step with an edit and a slider. Typing, stepping and sliding
 * each update m_value, refresh the control that did not cause the change and emit Changed.
 * SetValue and UpdateData change it without a signal.
 */
#include "IntSliderRow.h"

#include "DataExchange.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

IntSliderRow::IntSliderRow(const SliderRowIds& ids, int maximum, QWidget* parent)
    : SliderRow(ids, maximum, parent), m_maximum(maximum)
{
}

void IntSliderRow::AddTo(QGridLayout* grid, int row, int column, const QString& label) const
{
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, column);
    SliderRow::AddTo(grid, row, column + 1);
}

void IntSliderRow::SetValue(int value)
{
    m_value = value;
    ShowValueInEdit();
    ShowOnSlider(m_value);
}

bool IntSliderRow::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        ShowValueInEdit();
        return true;
    }
    // A local copy takes the text, so a refused entry leaves the last accepted value in place.
    std::int32_t value = m_value;
    if (!DDX_Text(Edit(), value, true) || !DDV_MinMax(Edit(), std::int64_t{value}, 0, m_maximum))
        return false;
    m_value = value;
    ShowOnSlider(m_value);
    return true;
}

void IntSliderRow::OnTextEdited()
{
    std::int32_t value = 0;
    // Half-typed or out-of-range text is ignored silently, and the edit keeps what the user typed.
    if (!ReadTextQuietly(Edit(), value) || value < 0 || value > m_maximum)
        return;
    m_value = value;
    ShowOnSlider(m_value);
    emit Changed(m_value);
}

void IntSliderRow::OnDeltaPos(int delta)
{
    // The delta is subtracted and then clamped: at a maximum of 255, a delta of -1 gives 256,
    // which becomes 255.
    SetValue(std::clamp(m_value - delta, 0, m_maximum));
    emit Changed(m_value);
}

void IntSliderRow::OnSliderMoved(int position)
{
    m_value = position;
    ShowValueInEdit();
    emit Changed(m_value);
    emit Slid(m_value);
}

void IntSliderRow::ShowValueInEdit()
{
    ShowInEdit([this](QLineEdit* edit) {
        std::int32_t value = m_value;
        DDX_Text(edit, value, false);
    });
}
