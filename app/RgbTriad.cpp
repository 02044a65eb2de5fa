/*
 * Joins three slider rows and a swatch into one colour editor. The rows hold the colour; GetColor
 * assembles it from them on demand and the swatch only mirrors it. User edits flow from a row to
 * the swatch and then out as Changed, while a colour chosen on the swatch flows back into the rows
 * through SetColor.
 */
#include "RgbTriad.h"

#include "ColorSwatch.h"

RgbTriad::RgbTriad(const SliderRowIds (&ids)[3], ColorSwatch* swatch, QWidget* parent)
    : QObject(parent), m_swatch(swatch)
{
    for (int channel = 0; channel < 3; ++channel) {
        m_rows[channel] = new IntSliderRow(ids[channel], 255, parent);
        // The swatch is repainted before Changed goes out, so listeners find it matching GetColor.
        connect(m_rows[channel], &IntSliderRow::Changed, this, [this] {
            ShowOnSwatch();
            emit Changed();
        });
        connect(m_rows[channel], &IntSliderRow::Slid, this, &RgbTriad::Slid);
    }
    connect(m_swatch, &ColorSwatch::clicked, m_swatch, &ColorSwatch::ChooseColor);
    connect(m_swatch, &ColorSwatch::ColorChosen, this, [this](ColorValue color) {
        // SetColor emits nothing, so Changed is sent here, once for the whole colour and not once
        // per row.
        SetColor(color);
        emit Changed();
    });
}

void RgbTriad::AddTo(QGridLayout* grid, int firstRow, int column) const
{
    static const char* const kLabels[3] = {"R :", "G :", "B :"};
    for (int channel = 0; channel < 3; ++channel)
        m_rows[channel]->AddTo(grid, firstRow + channel, column,
                               QString::fromUtf8(kLabels[channel]));
}

void RgbTriad::SetReadBeforeStep(const std::function<bool()>& read)
{
    for (IntSliderRow* row : m_rows)
        row->SetReadBeforeStep(read);
}

ColorValue RgbTriad::GetColor() const
{
    // Every value is a byte: typing outside 0..255 is never taken, the
    // up-down and the sliders stay inside.
    return MakeColorValue(static_cast<std::uint8_t>(m_rows[0]->Value()),
                          static_cast<std::uint8_t>(m_rows[1]->Value()),
                          static_cast<std::uint8_t>(m_rows[2]->Value()));
}

void RgbTriad::SetColor(ColorValue color)
{
    std::uint8_t bytes[3];
    SplitColorValue(color, bytes);
    for (int channel = 0; channel < 3; ++channel)
        m_rows[channel]->SetValue(bytes[channel]);
    // Waits until all three rows are set, since GetColor would otherwise mix old and new channels.
    ShowOnSwatch();
}

bool RgbTriad::UpdateData(bool saveAndValidate)
{
    for (IntSliderRow* row : m_rows) {
        // Stops at the first refusal: if green fails, red has already been processed, blue is not
        // touched and the swatch keeps its colour.
        if (!row->UpdateData(saveAndValidate))
            return false;
    }
    ShowOnSwatch();
    return true;
}

void RgbTriad::ShowOnSwatch()
{
    m_swatch->SetColor(GetColor());
}
