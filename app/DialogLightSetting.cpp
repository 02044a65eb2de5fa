/*
 * Builds one tab per light, each page made with the same view and its own light index, so the
 * tab's position is the number of the light it edits.
 */
#include "DialogLightSetting.h"

#include "DialogButtons.h"
#include "FormviewLightSetting.h"
#include "scene/OpenGLLightView.h"

#include <QTabWidget>

CDialogLightSetting::CDialogLightSetting(COpenGLLightView& view, QWidget* parent)
    : CQvDialogModeless(parent), m_tabs(LayOutTabsOverCloseButton(this))
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("照明効果設定"));
    for (int i = 0; i < COpenGLLightView::LightCount; ++i)
        m_tabs->addTab(new CFormviewLightSetting(view, i, m_tabs), QStringLiteral("Light%1").arg(i));
    m_tabs->setCurrentIndex(0);
}
