#include "IntSliderRow.h"

#include "DataExchange.h"
#include "UpDown.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace {

QString ControlName(int id) { return QStringLiteral("c%1").arg(id); }

}  // namespace

IntSliderRow::IntSliderRow(const SliderRowIds& ids, int maximum, QWidget* parent)
    : QObject(parent),
      m_edit(new QLineEdit(parent)),
      m_spin(new UpDown(ids.Spin, parent)),
      m_slider(new QSlider(Qt::Horizontal, parent)),
      m_maximum(maximum)
{
    m_edit->setObjectName(ControlName(ids.Edit));
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->setMaximumWidth(48);
    m_slider->setObjectName(ControlName(ids.Slider));
    m_slider->setRange(0, maximum);
    m_slider->setMinimumWidth(128);
    connect(m_edit, &QLineEdit::textEdited, this, &IntSliderRow::OnTextEdited);
    connect(m_spin, &UpDown::DeltaPos, this, &IntSliderRow::OnDeltaPos);
    connect(m_slider, &QSlider::valueChanged, this, &IntSliderRow::OnSliderMoved);
}

void IntSliderRow::AddTo(QGridLayout* grid, int row, int column, const QString& label) const
{
    grid->addWidget(new QLabel(label, grid->parentWidget()), row, column);
    grid->addWidget(m_edit, row, column + 1);
    grid->addWidget(m_spin, row, column + 2);
    grid->addWidget(m_slider, row, column + 3);
}

void IntSliderRow::SetValue(int value)
{
    m_value = value;
    ShowInEdit();
    ShowOnSlider();
}

bool IntSliderRow::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        ShowInEdit();
        return true;
    }
    std::int32_t value = m_value;
    if (!DDX_Text(m_edit, value, true) || !DDV_MinMax(m_edit, std::int64_t{value}, 0, m_maximum))
        return false;
    m_value = value;
    ShowOnSlider();
    return true;
}

void IntSliderRow::OnTextEdited()
{
    std::int32_t value = 0;
    if (!ReadTextQuietly(m_edit, value) || value < 0 || value > m_maximum)
        return;
    m_value = value;
    ShowOnSlider();
    emit Changed(m_value);
}

void IntSliderRow::OnDeltaPos(int delta)
{
    m_value = std::clamp(m_value - delta, 0, m_maximum);
    SetValue(m_value);
    emit Changed(m_value);
}

void IntSliderRow::OnSliderMoved(int position)
{
    m_value = position;
    ShowInEdit();
    emit Changed(m_value);
    emit Slid(m_value);
}

void IntSliderRow::ShowInEdit()
{
    const QSignalBlocker blocker(m_edit);
    std::int32_t value = m_value;
    DDX_Text(m_edit, value, false);
}

void IntSliderRow::ShowOnSlider()
{
    const QSignalBlocker blocker(m_slider);
    m_slider->setValue(std::clamp(m_value, 0, m_maximum));
}
