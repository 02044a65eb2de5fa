/*
 * Shows the product name, version and a fixed note in a dialog that is complete once its
 * constructor returns. The constructor creates and lays out the widgets, then calls OnInitDialog,
 * which fills the two text members and lets DoDataExchange copy them into the labels.
 */
#include "AboutDlg.h"

#include "Vesk3DApp.h"
#include "VersionString.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
QLabel* PlainLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // QLabel otherwise guesses the format, and text that looks like markup would be rendered as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent),
      m_productNameLabel(PlainLabel(QStringLiteral("c1240"), this)),
      m_versionLabel(PlainLabel(QStringLiteral("c1262"), this))
{
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    auto* note = PlainLabel(QStringLiteral("cNote"), this);
    note->setText(QStringLiteral("NC プログラムと 3D モデルのビューア"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("c1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    // The icon spans the three text rows and stays at their top edge.
    layout->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    layout->addWidget(m_productNameLabel, 0, 1);
    layout->addWidget(m_versionLabel, 1, 1);
    layout->addWidget(note, 2, 1);
    layout->addWidget(ok, 0, 2);
    setSizeGripEnabled(false);
    OnInitDialog();
}

bool CAboutDlg::OnInitDialog()
{
    setWindowTitle(CVesk3DApp::GetProductName() + QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報"));
    m_productName = CVesk3DApp::GetProductName();
    m_version = GetVersionString();
    // Copies the members as they stand, so both must be assigned first.
    DoDataExchange();
    return true;
}

void CAboutDlg::DoDataExchange()
{
    m_productNameLabel->setText(m_productName);
    m_versionLabel->setText(m_version);
}
