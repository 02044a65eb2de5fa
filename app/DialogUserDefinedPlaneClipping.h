// The user clipping-plane dialog "断面表示": five pages, one per user plane
// of the view. The view clips with its enabled user planes only while this
// dialog is open; closing it keeps the planes and their switches.
#pragma once

#include "QvDialogModeless.h"

class CFormviewUserDefinedPlaneClipping;
class CVesk3DView;
class QTabWidget;

class CDialogUserDefinedPlaneClipping : public CQvDialogModeless {
    Q_OBJECT
public:
    static constexpr int IDD = 376;
    static constexpr int kPlaneCount = 5;

    CDialogUserDefinedPlaneClipping(CVesk3DView& view, QWidget* parent);

    QTabWidget* Tabs() const { return m_tabs; }

protected:
    void OnDestroy() override;

private:
    CVesk3DView& m_view;
    QTabWidget* m_tabs;  // 1264: the pages of planes 1 to 5
};
