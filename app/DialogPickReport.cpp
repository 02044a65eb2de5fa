/*
 * Drives a window with a list of pick modes and a text field for results. Mode is the list's row,
 * and the pick mode set is m_firstPickMode plus that row, so the entries must follow the order of
 * consecutive pick modes. UpdateData(true) reads the row into Mode; UpdateData(false) writes Mode
 * and ResultText to the widgets.
 */
#include "DialogPickReport.h"

#include "DialogButtons.h"
#include "ReportTextField.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

CDialogPickReport::CDialogPickReport(const char* caption, const char* modeLabel,
                                     std::span<const char* const> entries, int firstPickMode, QWidget* parent)
    : CQvDialogModeless(parent), m_entries(entries), m_firstPickMode(firstPickMode),
      m_modeList(new QComboBox(this)), m_text(MakeReportTextField(this))
{
    setWindowTitle(QString::fromUtf8(caption));
    // "閉じる" is the default: Enter closes the dialog.
    QPushButton* close = CommandButton(2, "閉じる", this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* reset = CommandButton(1113, "ピックリセット", this);
    connect(reset, &QPushButton::clicked, this, &CDialogPickReport::OnButtonPickReset);
    m_modeList->setObjectName(QStringLiteral("c1153"));
    // `activated` fires on a user's choice and not on setCurrentIndex, so UpdateData(false) does
    // not come back into OnSelchangeMode.
    connect(m_modeList, &QComboBox::activated, this, &CDialogPickReport::OnSelchangeMode);
    m_text->setObjectName(QStringLiteral("c1181"));
    setTabOrder(close, reset);
    setTabOrder(reset, m_modeList);
    setTabOrder(m_modeList, m_text);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(modeLabel), this), 0, 0);
    layout->addWidget(m_modeList, 0, 1, 1, 2);
    layout->addWidget(m_text, 1, 0, 1, 3);
    layout->addWidget(reset, 2, 0);
    layout->setColumnStretch(1, 1);
    layout->addWidget(close, 2, 2);
    resize(400, 320);
    OnInitDialog();
}

void CDialogPickReport::OnInitDialog()
{
    for (const char* entry : m_entries)
        m_modeList->addItem(QString::fromUtf8(entry));
    Mode = 0;
    UpdateData(false);
    // The mode is set at once, before any activation.
    OnSelchangeMode();
}

bool CDialogPickReport::UpdateData(bool saveAndValidate)
{
    if (saveAndValidate) {
        Mode = m_modeList->currentIndex();
        return true;
    }
    m_modeList->setCurrentIndex(Mode);
    ShowReportText(m_text, ResultText);
    return true;
}

int CDialogPickReport::GetPickModeOfMode() const
{
    // With seven entries, Mode 2 gives m_firstPickMode + 2, while -1 (no row) or 7 gives 0, the
    // mode OnDestroy also sets.
    return Mode >= 0 && static_cast<std::size_t>(Mode) < m_entries.size() ? m_firstPickMode + Mode : 0;
}

void CDialogPickReport::SetResultText(const QString& text)
{
    ResultText = text;
    UpdateData(false);
}

void CDialogPickReport::OnSelchangeMode()
{
    // Mode must be read first: SetResultText below writes it back to the list, and an old value
    // would undo the user's choice.
    if (!UpdateData(true))
        return;
    SetPickModeAndInvalidate(GetPickModeOfMode());
    SetResultText(QString());
}

void CDialogPickReport::OnActivate()
{
    // Sets the pick mode again but, unlike a mode change, keeps the result text.
    if (UpdateData(true))
        SetPickModeAndInvalidate(GetPickModeOfMode());
}

void CDialogPickReport::OnButtonPickReset()
{
    SetResultText(QString());
    ResetPickAndInvalidate();
}

void CDialogPickReport::OnDestroy() { SetPickModeAndInvalidate(0); }
