/*
 * Keeps one progress dialog reachable from anywhere and turns every way of dismissing it into a
 * flag. A dialog has to be registered with SetCurrent before CreateModeless can show it. The
 * running work then feeds it the file name, bar position and percentage, and polls TakeCancel. The
 * button, Escape and the close box all end in OnCancel, which leaves the window open;
 * DeleteCurrent is what removes it.
 */
#include "app/DialogProgress.h"

#include "scene/PrintfText.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A QPointer turns null when its object is destroyed, so a dialog deleted along with its parent
// window leaves no dangling pointer here.
QPointer<CDialogProgress>& CurrentDialog()
{
    static QPointer<CDialogProgress> current;
    return current;
}

}  // namespace

CDialogProgress::CDialogProgress(QWidget* parent)
    : QDialog(parent),
      m_progress(new QProgressBar(this)),
      m_percent(new QLabel(QStringLiteral("0%"), this)),
      m_fileName(new QLabel(this)),
      m_cancelButton(new QPushButton(QStringLiteral("キャンセル"), this))
{
    setObjectName(QStringLiteral("IDD_PROGRESS"));
    setWindowTitle(QStringLiteral("進捗"));
    m_cancelButton->setObjectName(QStringLiteral("IDCANCEL"));
    m_progress->setObjectName(QStringLiteral("IDC_PROGRESS"));
    m_percent->setObjectName(QStringLiteral("IDC_PERCENT"));
    m_fileName->setObjectName(QStringLiteral("IDC_FILE_NAME"));
    // Plain text keeps a path with markup characters from being rendered as rich text.
    m_fileName->setTextFormat(Qt::PlainText);
    m_fileName->setMinimumWidth(320);
    m_progress->setTextVisible(false);
    m_progress->setRange(m_rangeMinimum, m_rangeMaximum);
    m_progress->setValue(m_rangeMinimum);

    auto* row = new QHBoxLayout;
    row->addWidget(m_progress, 1);
    row->addWidget(m_percent);
    row->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fileName);
    layout->addLayout(row);
    connect(m_cancelButton, &QPushButton::clicked, this, &CDialogProgress::OnCancel);
}

CDialogProgress::~CDialogProgress() = default;

CDialogProgress* CDialogProgress::Current()
{
    return CurrentDialog().data();
}

void CDialogProgress::SetCurrent(CDialogProgress* dialog)
{
    CurrentDialog() = dialog;
}

void CDialogProgress::DeleteCurrent()
{
    CDialogProgress* dialog = CurrentDialog().data();
    // The owner is read before the delete, because afterwards the dialog can no longer be asked
    // for its parent.
    QWidget* owner = dialog && dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    delete dialog;
    CurrentDialog() = nullptr;
    // Long work often follows (the first frame of what was read): the window
    // is painted now, so the dialog does not stay on screen meanwhile.
    if (owner)
        owner->repaint();
}

bool CDialogProgress::CreateModeless(QWidget* owner)
{
    CDialogProgress* dialog = Current();
    if (!dialog)
        return false;
    // Passing the flags keeps the dialog a window of its own; setParent without them would embed
    // it in the owner. It also hides the widget, so show has to follow.
    if (owner)
        dialog->setParent(owner->window(), dialog->windowFlags());
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    return true;
}

void CDialogProgress::SetFileName(const QString& path)
{
    m_fileName->setText(path);
}

void CDialogProgress::SetPosition(int percent)
{
    m_progress->setValue(std::clamp(percent, m_rangeMinimum, m_rangeMaximum));
}

void CDialogProgress::SetPercentText(int percent)
{
    // With the range 0 to 100, 37 gives 37, 100 stays 100 and 250 gives 50. The product is formed
    // in 64 bits so that a large percent cannot overflow.
    long long value = (static_cast<long long>(percent) - m_rangeMinimum) * 100 / (m_rangeMaximum - m_rangeMinimum);
    if (value != 100)
        value %= 100;
    // Set only when it changes: no flicker, and a call per line stays cheap.
    if (value == m_shownPercent)
        return;
    m_shownPercent = static_cast<int>(value);
    m_percent->setText(PrintfText("%lld%c", value, '%'));
}

bool CDialogProgress::TakeCancel()
{
    // Reading resets the flag, so one request is reported once.
    const bool cancel = m_cancel;
    m_cancel = false;
    return cancel;
}

void CDialogProgress::reject()
{
    OnCancel();
}

void CDialogProgress::closeEvent(QCloseEvent* event)
{
    // An ignored close event leaves the window open.
    event->ignore();
    OnCancel();
}

void CDialogProgress::OnCancel()
{
    m_cancel = true;
}
