/*
 * Keeps a mode list and a stack of four pages in step, and writes the mode and the pages' settings
 * to the object on apply. A derived constructor creates its pages under PageFrame() and hands them
 * to SetPages; without that call the page pointers stay null and applying does nothing. List
 * index, page index and mode are one number, so choosing entry 2 shows m_pages[2] and applies mode
 * 2.
 */
#include "DialogRenderingObjectColorScheme.h"

#include "DialogButtons.h"
#include "FormviewSingleColor.h"
#include "MainFrame.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

CDialogRenderingObjectColorScheme::CDialogRenderingObjectColorScheme(
    int dialogId, CRenderingObject* object, const char* caption,
    const std::array<const char*, 4>& modes)
    : CDialogRenderingObject(dialogId, object), m_modeList(new QComboBox(this))
{
    setWindowTitle(QString::fromUtf8(caption));
    m_modeList->setObjectName(QStringLiteral("c1153"));
    for (const char* mode : modes)
        m_modeList->addItem(QString::fromUtf8(mode));
    connect(m_modeList, &QComboBox::activated, this,
            &CDialogRenderingObjectColorScheme::OnCbnSelchangeMode);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("c1263"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_frame = frame;
    m_pageStack = new QStackedLayout(frame);

    const auto [apply, close] = MakeApplyCloseButtons(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("モード："), this), 0, 0);
    grid->addWidget(m_modeList, 0, 1);
    grid->addWidget(frame, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(close);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
}

QWidget* CDialogRenderingObjectColorScheme::PageFrame() const
{
    return m_frame;
}

void CDialogRenderingObjectColorScheme::SetPages(CFormviewSingleColor* singleColor,
                                                 CSettingsPage* page1, CSettingsPage* page2,
                                                 CSettingsPage* page3, int mode)
{
    m_singleColor = singleColor;
    m_pages = {singleColor, page1, page2, page3};
    for (CSettingsPage* page : m_pages)
        m_pageStack->addWidget(page);
    m_mode = mode;
    m_modeList->setCurrentIndex(mode);
    // Called directly because the list's activated signal fires only for a choice made by the
    // user, not for setCurrentIndex.
    OnCbnSelchangeMode();
}

void CDialogRenderingObjectColorScheme::OnCbnSelchangeMode()
{
    m_mode = m_modeList->currentIndex();
    // With nothing selected the index is -1 and the page on show stays.
    if (m_mode >= 0 && m_mode < 4 && m_pages[m_mode])
        m_pageStack->setCurrentWidget(m_pages[m_mode]);
}

void CDialogRenderingObjectColorScheme::OnOK()
{
    // ApplyMode is both the first write and the test that the object is still there, so it has to
    // precede the colour and page writes.
    if (!m_singleColor || !ApplyMode(m_mode))
        return;
    ColorValue color = 0;
    // A refused colour is skipped alone: the mode is already written and the other pages still
    // follow.
    if (m_singleColor->GetColor(color))
        ApplySingleColor(color);
    for (int mode = 1; mode < 4; ++mode)
        m_pages[mode]->ApplySettings(true);
    CMainFrame::InvalidateActiveView();
}

void CDialogRenderingObjectColorScheme::OnDestroy()
{
    // A disabled window takes no input and stops its sliders' and buttons' repeats.
    setEnabled(false);
}
