/*
 * Controls the tool model displayed in the scene through a modeless dialog. Check boxes write the
 * visibility of its three parts, and a button runs the tool library, which may replace the model.
 * The scene object holds the state, so each change is written there and followed by a redraw of
 * the active view. Destroying the dialog clears the model.
 */
#include "DialogToolModel.h"

#include "DialogButtons.h"
#include "DialogToolLibrary.h"
#include "MainFrame.h"

#include "scene/ManagerRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Looked up on each use, so no reference to the scene's object is kept while the dialog is open.
CToolModelRenderingObject& ToolModel() { return CManagerRenderingObject::GetInstance()->GetToolModel(); }

}  // namespace

CDialogToolModel::CDialogToolModel(const std::vector<PluginLoaderRecord>& loaders, QWidget* parent)
    : CQvDialogModeless(parent), m_loaders(loaders), m_name(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("工具モデル"));
    auto* drawing = new QGroupBox(QStringLiteral("描画"), this);
    auto* checks = new QVBoxLayout(drawing);
    const std::pair<int, const char*> parts[3] = {{1126, "工具先端"}, {1127, "シャンク"}, {1128, "ホルダ"}};
    for (int k = 0; k < 3; ++k) {
        m_checks[k] = new QCheckBox(QString::fromUtf8(parts[k].second), drawing);
        m_checks[k]->setObjectName(QStringLiteral("c%1").arg(parts[k].first));
        m_checks[k]->setChecked(true);
        // Opening the dialog shows all three parts again, so the boxes and the scene's flags start
        // out equal.
        ToolModel().Visible[k] = 1;
        checks->addWidget(m_checks[k]);
        connect(m_checks[k], &QCheckBox::clicked, this, &CDialogToolModel::OnCheck);
    }
    m_name->setObjectName(QStringLiteral("c1200"));
    m_name->setReadOnly(true);
    m_name->setText(ToolModel().GetName());
    QPushButton* library = CommandButton(1109, "工具ﾗｲﾌﾞﾗﾘ...", this);
    connect(library, &QPushButton::clicked, this, &CDialogToolModel::OnToolLibrary);
    QPushButton* close = CommandButton(2, "閉じる", this);
    connect(close, &QPushButton::clicked, this, &CDialogToolModel::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(library);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(drawing);
    layout->addLayout(buttons);
}

void CDialogToolModel::OnActivate() { SetPickModeAndInvalidate(CVesk3DManagerPickObject::PM_TOOLMODEL); }

void CDialogToolModel::OnDestroy()
{
    ToolModel().Clear();
    CMainFrame::InvalidateActiveView();
}

void CDialogToolModel::OnCheck()
{
    // The three flags are rewritten together, so one handler serves all the boxes.
    for (int k = 0; k < 3; ++k)
        ToolModel().Visible[k] = m_checks[k]->isChecked() ? 1 : 0;
    CMainFrame::InvalidateActiveView();
}

void CDialogToolModel::OnToolLibrary()
{
    // A new tool stands where the old one was placed.
    const TQvVector3f position = ToolModel().GetPosition();
    // The position was copied before this, because accepting the library replaces the tool model's
    // contents.
    CDialogToolLibrary library(ToolModel().GetName(), m_loaders, this);
    if (library.exec() == QDialog::Accepted) {
        m_name->setText(ToolModel().GetName());
        ToolModel().SetPosition(position.x, position.y, position.z);
    }
    // Redraws after a cancel too: movement drawing may have been switched on in the library before
    // a build failed.
    CMainFrame::InvalidateActiveView();
}
