#include "DialogUserDefinedPlaneClipping.h"

#include "DialogButtons.h"
#include "FormviewUserDefinedPlaneClipping.h"
#include "Vesk3DView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CDialogUserDefinedPlaneClipping::CDialogUserDefinedPlaneClipping(CVesk3DView& view, QWidget* parent)
    : CQvDialogModeless(parent), m_view(view), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("断面表示"));
    m_tabs->setObjectName(QStringLiteral("c1264"));
    for (int n = 1; n <= kPlaneCount; ++n)
        m_tabs->addTab(new CFormviewUserDefinedPlaneClipping(view, n, m_tabs), QString::number(n));
    m_tabs->setCurrentIndex(0);
    QPushButton* close = MakeCloseButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    m_view.UserPlaneDialogOpen = 1;
    m_view.update();
}

void CDialogUserDefinedPlaneClipping::OnDestroy()
{
    m_view.UserPlaneDialogOpen = 0;
    m_view.update();
}
