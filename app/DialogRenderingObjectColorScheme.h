// The base of the per-object colour-scheme dialogs (a shape model's faces, a
// tool path's lines): a mode list of four entries and a frame that shows the
// page of the chosen mode. "適用" writes the mode and all four pages, whatever
// the mode; a hidden page keeps its values.
#pragma once

#include "DialogRenderingObject.h"
#include "scene/ColorValue.h"

#include <array>

class CFormviewSingleColor;
class CSettingsPage;
class QComboBox;
class QStackedLayout;

class CDialogRenderingObjectColorScheme : public CDialogRenderingObject {
    Q_OBJECT
public:
    QComboBox* ModeList() const { return m_modeList; }
    // The page of mode 0 to 3; null when the object is not of the dialog's kind.
    CSettingsPage* Page(int mode) const { return m_pages[mode]; }
    // The mode list's selected index.
    int GetMode() const { return m_mode; }

protected:
    // `modes`: the four entries of the mode list.
    CDialogRenderingObjectColorScheme(int dialogId, CRenderingObject* object, const char* caption,
                                      const std::array<const char*, 4>& modes);

    // The parent of the pages: the frame 1263.
    QWidget* PageFrame() const;
    // Takes the pages of modes 0 (the single colour) to 3 into the frame and
    // shows the page of `mode`.
    void SetPages(CFormviewSingleColor* singleColor, CSettingsPage* page1, CSettingsPage* page2,
                  CSettingsPage* page3, int mode);
    // "適用": the mode; the single colour (page 0) when its values are
    // accepted; the other three pages; then the view is invalidated.
    void OnOK() override;
    // Write into the object; false when the dialog has no object (any more).
    virtual bool ApplyMode(int mode) = 0;
    virtual void ApplySingleColor(ColorValue color) = 0;
    // Nothing of the pages runs once the window is gone.
    void OnDestroy() override;

private:
    // The mode list's selection changed: shows the page of the mode.
    void OnCbnSelchangeMode();

    QComboBox* m_modeList;                          // 1153
    QWidget* m_frame;                               // 1263
    QStackedLayout* m_pageStack;                    // the pages, one shown
    std::array<CSettingsPage*, 4> m_pages{};        // owned by the frame; all null without pages
    CFormviewSingleColor* m_singleColor = nullptr;  // page 0
    int m_mode = -1;
};
