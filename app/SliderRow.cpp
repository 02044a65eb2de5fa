/*
 * Builds an edit, an up-down and a slider for one value and sends their signals to the subclass's
 * handlers. Typing and sliding go straight there, while an up-down step first passes the host's
 * optional read in OnSpin.
 */
#include "SliderRow.h"

#include "UpDown.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

SliderRow::SliderRow(const SliderRowIds& ids, int sliderMaximum, QWidget* parent)
    : QObject(parent),
      m_edit(new QLineEdit(parent)),
      m_spin(new UpDown(ids.Spin, parent)),
      m_slider(new QSlider(Qt::Horizontal, parent))
{
    m_edit->setObjectName(QStringLiteral("c%1").arg(ids.Edit));
    m_edit->setAlignment(Qt::AlignRight);
    m_edit->setMaximumWidth(64);
    m_slider->setObjectName(QStringLiteral("c%1").arg(ids.Slider));
    m_slider->setRange(0, sliderMaximum);
    m_slider->setMinimumWidth(128);
    // textEdited fires for typing but not for setText.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { OnTextEdited(); });
    connect(m_spin, &UpDown::DeltaPos, this, &SliderRow::OnSpin);
    // valueChanged also fires for setValue in code, which is why ShowOnSlider blocks the slider's
    // signals.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int position) { OnSliderMoved(position); });
}

void SliderRow::AddTo(QGridLayout* grid, int row, int column) const
{
    grid->addWidget(m_edit, row, column);
    grid->addWidget(m_spin, row, column + 1);
    grid->addWidget(m_slider, row, column + 2);
}

void SliderRow::OnSpin(int delta)
{
    if (m_reading)
        return;
    if (m_readBeforeStep) {
        // The flag is restored on refusal and at the end of this block, so OnDeltaPos runs with it
        // cleared.
        const QScopedValueRollback reading(m_reading, true);
        if (!m_readBeforeStep()) {
            // The arrow is let go with the refusal, or it would ask again at each repeat.
            m_spin->Release();
            return;
        }
    }
    OnDeltaPos(delta);
}

void SliderRow::ShowOnSlider(double position)
{
    const QSignalBlocker blocker(m_slider);
    // Clamped while still a double, as converting an out-of-range double to int is undefined. With
    // a maximum of 255, 300.7 gives 255 and 12.9 gives 12.
    m_slider->setValue(static_cast<int>(std::clamp(position, 0.0, double(m_slider->maximum()))));
}
