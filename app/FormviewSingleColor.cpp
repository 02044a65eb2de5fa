/*
 * Edits one colour through a swatch and three number rows, which an RgbTriad ties together; the
 * triad does the data exchange and holds the colour.
 */
#include "FormviewSingleColor.h"

#include "ColorSwatch.h"

#include <QGridLayout>

CFormviewSingleColor::CFormviewSingleColor(int dialogId, ColorValue color, QWidget* parent)
    : CSettingsPage(dialogId, parent),
      m_swatch(new ColorSwatch(1243, this)),
      m_triad(new RgbTriad(kSingleColorRowIds, m_swatch, this))
{
    auto* grid = new QGridLayout(this);
    // The swatch spans rows 0 to 2, next to the triad's controls, which start at row 0, column 1.
    grid->addWidget(m_swatch, 0, 0, 3, 1);
    m_triad->AddTo(grid, 0, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(5, 1);
    m_triad->SetColor(color);
    // An up-down steps what the edits show, or nothing when one is refused.
    m_triad->SetReadBeforeStep([this] { return UpdateData(true); });
}

bool CFormviewSingleColor::UpdateData(bool saveAndValidate)
{
    return m_triad->UpdateData(saveAndValidate);
}

bool CFormviewSingleColor::GetColor(ColorValue& color)
{
    // On failure the caller's colour is left as it was.
    if (!UpdateData(true))
        return false;
    color = m_triad->GetColor();
    return true;
}
