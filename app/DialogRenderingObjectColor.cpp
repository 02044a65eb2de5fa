/*
 * Shows one colour as a swatch beside red, green and blue rows, and passes it to the derived
 * dialog's ApplyColor once the values are accepted. The derived class supplies the starting colour
 * and the write into the object.
 */
#include "DialogRenderingObjectColor.h"

#include "ColorSwatch.h"
#include "DialogButtons.h"
#include "MainFrame.h"

#include <QGridLayout>
#include <QPushButton>

CDialogRenderingObjectColor::CDialogRenderingObjectColor(int dialogId, CRenderingObject* object,
                                                         const char* caption, ColorValue color)
    : CDialogRenderingObject(dialogId, object),
      m_swatch(new ColorSwatch(1243, this)),
      m_triad(new RgbTriad(kSingleColorRowIds, m_swatch, this))
{
    setWindowTitle(QString::fromUtf8(caption));
    const auto [apply, close] = MakeApplyCloseButtons(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_swatch, 0, 0, 3, 1);
    m_triad->AddTo(grid, 0, 1);
    grid->addWidget(apply, 0, 5);
    grid->addWidget(close, 1, 5);
    m_triad->SetColor(color);
    // An up-down steps what the edits show, or nothing when one is refused.
    m_triad->SetReadBeforeStep([this] { return m_triad->UpdateData(true); });
}

void CDialogRenderingObjectColor::OnOK()
{
    // The object is tested first because an ApplyColor override may use TargetObject() without
    // testing it again.
    if (!TargetObject() || !m_triad->UpdateData(true))
        return;
    ApplyColor(m_triad->GetColor());
    CMainFrame::InvalidateActiveView();
}
