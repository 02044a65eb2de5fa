/*
 * Keeps one float in step between an edit and a slider: an input handler updates m_value first,
 * then refreshes the control the input did not come from, or both after an up-down step.
 */
#include "FloatSliderRow.h"

#include "DataExchange.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

// The slider's top is cut to a whole number: maximum 1.0 at scale 100 gives 100.
FloatSliderRow::FloatSliderRow(const SliderRowIds& ids, int scale, float maximum, QWidget* parent)
    : SliderRow(ids, static_cast<int>(maximum * scale), parent), m_scale(scale), m_maximum(maximum)
{
}

void FloatSliderRow::SetValue(float value)
{
    m_value = value;
    ShowValueInEdit();
    ShowValueOnSlider();
}

bool FloatSliderRow::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        ShowValueInEdit();
        return true;
    }
    if (!DDX_Text(Edit(), m_value, true))
        return false;
    ShowValueOnSlider();
    return true;
}

void FloatSliderRow::OnTextEdited()
{
    if (ReadTextQuietly(Edit(), m_value))
        ShowValueOnSlider();
}

void FloatSliderRow::OnDeltaPos(int delta)
{
    // A positive delta lowers the value: at scale 100, delta 1 takes 0.73 to 0.72.
    const double stepped = m_value - delta / static_cast<double>(m_scale);
    SetValue(std::clamp(static_cast<float>(stepped), 0.0f, m_maximum));
}

void FloatSliderRow::OnSliderMoved(int position)
{
    m_value = static_cast<float>(position / static_cast<double>(m_scale));
    ShowValueInEdit();
}

void FloatSliderRow::ShowValueInEdit()
{
    ShowInEdit([this](QLineEdit* edit) {
        // DDX_Text also serves to read into its argument, so it gets a copy here and m_value stays
        // untouched.
        float value = m_value;
        DDX_Text(edit, value, false);
    });
}

void FloatSliderRow::ShowValueOnSlider()
{
    // Rounded to the nearest position; a typed value beyond the range shows the slider's end.
    ShowOnSlider(std::floor(m_value * static_cast<double>(m_scale) + 0.5));
}
