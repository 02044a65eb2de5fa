#include "FloatSliderRow.h"

#include "DataExchange.h"
#include "UpDown.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

FloatSliderRow::FloatSliderRow(const SliderRowIds& ids, int scale, float maximum, QWidget* parent)
    : QObject(parent),
      m_edit(new QLineEdit(parent)),
      m_spin(new UpDown(ids.Spin, parent)),
      m_slider(new QSlider(Qt::Horizontal, parent)),
      m_scale(scale),
      m_maximum(maximum)
{
    m_edit->setObjectName(QStringLiteral("c%1").arg(ids.Edit));
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->setMaximumWidth(64);
    m_slider->setObjectName(QStringLiteral("c%1").arg(ids.Slider));
    m_slider->setRange(0, static_cast<int>(maximum * scale));
    m_slider->setMinimumWidth(160);
    connect(m_edit, &QLineEdit::textEdited, this, &FloatSliderRow::OnTextEdited);
    connect(m_spin, &UpDown::DeltaPos, this, &FloatSliderRow::OnDeltaPos);
    connect(m_slider, &QSlider::valueChanged, this, &FloatSliderRow::OnSliderMoved);
}

void FloatSliderRow::AddTo(QGridLayout* grid, int row, int column) const
{
    grid->addWidget(m_edit, row, column);
    grid->addWidget(m_spin, row, column + 1);
    grid->addWidget(m_slider, row, column + 2);
}

void FloatSliderRow::SetValue(float value)
{
    m_value = value;
    ShowInEdit();
    ShowOnSlider();
}

bool FloatSliderRow::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        ShowInEdit();
        return true;
    }
    if (!DDX_Text(m_edit, m_value, true))
        return false;
    ShowOnSlider();
    return true;
}

void FloatSliderRow::OnTextEdited()
{
    if (ReadTextQuietly(m_edit, m_value))
        ShowOnSlider();
}

void FloatSliderRow::OnDeltaPos(int delta)
{
    const double stepped = m_value - delta / static_cast<double>(m_scale);
    SetValue(std::clamp(static_cast<float>(stepped), 0.0f, m_maximum));
}

void FloatSliderRow::OnSliderMoved(int position)
{
    m_value = static_cast<float>(position / static_cast<double>(m_scale));
    ShowInEdit();
}

void FloatSliderRow::ShowInEdit()
{
    const QSignalBlocker blocker(m_edit);
    float value = m_value;
    DDX_Text(m_edit, value, false);
}

void FloatSliderRow::ShowOnSlider()
{
    // Rounded to the nearest position; a typed value beyond the range (not
    // limited) shows the slider's end.
    const double position = std::floor(m_value * static_cast<double>(m_scale) + 0.5);
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(static_cast<int>(std::clamp(position, 0.0, double(m_slider->maximum()))));
}
