// The light-setting dialog "照明効果設定": one page per light of the view
// ("Light0" to "Light3"), each change written into the light at once. There
// is nothing to apply or cancel; "閉じる" closes it and the lights stay as
// they are for the rest of the run (only their switches are stored).
#pragma once

#include "QvDialogModeless.h"

class COpenGLLightView;
class QTabWidget;

class CDialogLightSetting : public CQvDialogModeless {
    Q_OBJECT
public:
    static constexpr int IDD = 345;

    CDialogLightSetting(COpenGLLightView& view, QWidget* parent);

    QTabWidget* Tabs() const { return m_tabs; }

private:
    QTabWidget* m_tabs;  // 1264: the pages of lights 0 to 3
};
