#include "DialogLightSetting.h"

#include "DialogButtons.h"
#include "FormviewLightSetting.h"
#include "scene/OpenGLLightView.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CDialogLightSetting::CDialogLightSetting(COpenGLLightView& view, QWidget* parent)
    : CQvDialogModeless(parent), m_tabs(new QTabWidget(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("照明効果設定"));
    m_tabs->setObjectName(QStringLiteral("c1264"));
    for (int i = 0; i < COpenGLLightView::LightCount; ++i)
        m_tabs->addTab(new CFormviewLightSetting(view, i, m_tabs), QStringLiteral("Light%1").arg(i));
    m_tabs->setCurrentIndex(0);
    QPushButton* close = MakeCloseButton(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}
