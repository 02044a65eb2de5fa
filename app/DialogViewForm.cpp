/*
 * Lays out a picture and six buttons in a grid and turns a click on one into the matching
 * standard-view command of the main frame, or of the view itself.
 */
#include "DialogViewForm.h"

#include "DialogButtons.h"
#include "MainFrame.h"
#include "Vesk3DView.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kFirstButton = 1001;
constexpr int kFirstViewCommand = 32781;
const char* const kButtonTexts[] = {"上面図", "下面図", "正面図", "背面図", "左側面図", "右側面図"};

}  // namespace

CDialogViewForm::CDialogViewForm(CVesk3DView& view) : QDialog(&view, Qt::Tool), m_view(view)
{
    setObjectName(QStringLiteral("c%1").arg(IDD));
    setWindowTitle(QStringLiteral("面図"));
    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    picture->setPixmap(QIcon(QStringLiteral(":/app/bitmap337.svg")).pixmap(64, 64));
    grid->addWidget(picture, 0, 0, 3, 1);
    for (int k = 0; k < 6; ++k) {
        QPushButton* button = CommandButton(kFirstButton + k, kButtonTexts[k], this);
        connect(button, &QPushButton::clicked, this, [this, k] { OnBnClickedView(k); });
        // Column 0 holds the picture, which spans all three rows, so k = 3 lands in row 1, column
        // 2.
        grid->addWidget(button, k / 2, 1 + k % 2);
    }
}

void CDialogViewForm::OnBnClickedView(int k)
{
    // Exactly as the menu item: the frame's command, which also keeps its marks.
    auto* frame = qobject_cast<CMainFrame*>(m_view.window());
    // Without a CMainFrame around the view, or without an action for the id, the view runs the
    // command directly.
    if (QAction* action = frame ? frame->Action(kFirstViewCommand + k) : nullptr)
        action->trigger();
    else
        m_view.RunCommand(kFirstViewCommand + k);
}
