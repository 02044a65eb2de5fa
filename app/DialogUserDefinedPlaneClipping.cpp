/*
 * Offers one tab for each clipping plane of a view and tells the view, through a flag, how long
 * the dialog is open.
 */
#include "DialogUserDefinedPlaneClipping.h"

#include "DialogButtons.h"
#include "FormviewUserDefinedPlaneClipping.h"
#include "Vesk3DView.h"

#include <QTabWidget>

CDialogUserDefinedPlaneClipping::CDialogUserDefinedPlaneClipping(CVesk3DView& view, QWidget* parent)
    : CQvDialogModeless(parent), m_view(view), m_tabs(LayOutTabsOverCloseButton(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("断面表示"));
    // Planes are numbered from 1, and the tab title shows the same number.
    for (int n = 1; n <= kPlaneCount; ++n)
        m_tabs->addTab(new CFormviewUserDefinedPlaneClipping(view, n, m_tabs), QString::number(n));
    m_tabs->setCurrentIndex(0);
    m_view.UserPlaneDialogOpen = 1;
    m_view.update();
}

void CDialogUserDefinedPlaneClipping::OnDestroy()
{
    // Reset before the update, so the repaint already sees the dialog as closed.
    m_view.UserPlaneDialogOpen = 0;
    m_view.update();
}
