/*
 * Ties a dialog's life to the pick mode and builds the controls its derived dialogs share.
 * Activation and showing both set the mode given to the constructor, and OnDestroy puts it back to
 * 0. The Make functions create single widgets owned by this dialog; LayOut then arranges them,
 * once per dialog, as it installs the top-level layout.
 */
#include "DialogPickTool.h"

#include "DialogButtons.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDialogPickTool::CDialogPickTool(int pickMode, const char* caption, QWidget* parent)
    : CQvDialogModeless(parent), m_pickMode(pickMode)
{
    setWindowTitle(QString::fromUtf8(caption));
}

void CDialogPickTool::OnActivate() { SetPickModeAndInvalidate(m_pickMode); }

void CDialogPickTool::OnDestroy() { SetPickModeAndInvalidate(0); }

void CDialogPickTool::OnButtonPickReset() { ResetPickAndInvalidate(); }

void CDialogPickTool::showEvent(QShowEvent* event)
{
    CQvDialogModeless::showEvent(event);
    // A window already destroyed must not set its mode again, or the mode would stay on after
    // OnDestroy had cleared it.
    if (!IsWindowDestroyed())
        OnActivate();
}

QPushButton* CDialogPickTool::MakeCommandButton(const char* text)
{
    QPushButton* button = CommandButton(1, text, this);
    button->setDefault(true);
    // QDialog::accept is virtual, so a derived dialog's override runs for this button.
    connect(button, &QPushButton::clicked, this, &QDialog::accept);
    return button;
}

QPushButton* CDialogPickTool::MakeCloseButton()
{
    QPushButton* button = CommandButton(2, "閉じる", this);
    connect(button, &QPushButton::clicked, this, &QDialog::reject);
    return button;
}

QPushButton* CDialogPickTool::MakePickResetButton()
{
    QPushButton* button = CommandButton(1113, "ピックリセット", this);
    connect(button, &QPushButton::clicked, this, [this] { OnButtonPickReset(); });
    return button;
}

void CDialogPickTool::LayOut(QBoxLayout* fields, std::initializer_list<QPushButton*> buttons)
{
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    // The stretch takes the spare height, which keeps the buttons together at the top.
    column->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(column);
}

QLineEdit* CDialogPickTool::MakeValueEdit(int id)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("c%1").arg(id));
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

void CDialogPickTool::AddXyzRows(QGridLayout* grid, const char* title, int firstId, QLineEdit* edits[3])
{
    // An empty QGridLayout already reports one row, so there the title lands in row 1 and the
    // edits in rows 2 to 4.
    const int top = grid->rowCount();
    grid->addWidget(new QLabel(QString::fromUtf8(title), this), top, 0, 1, 2);
    const char* const axes[3] = {"X :", "Y :", "Z :"};
    for (int i = 0; i < 3; ++i) {
        edits[i] = MakeValueEdit(firstId + i);
        grid->addWidget(new QLabel(QString::fromUtf8(axes[i]), this), top + 1 + i, 0);
        grid->addWidget(edits[i], top + 1 + i, 1);
    }
}
