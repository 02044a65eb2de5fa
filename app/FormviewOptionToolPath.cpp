/*
 * Edits four switches and the NC extensions, which belong to two owners: the display list switches
 * to the shared rendering object manager, the rest to the view. The extensions are edited as one
 * text, which is formatted from the view's value when the page is built and converted back when it
 * is applied. The extension field can be edited only while the any-file switch is off.
 */
#include "FormviewOptionToolPath.h"

#include "NcFileFilter.h"
#include "OptionPageControls.h"
#include "Vesk3DView.h"
#include "scene/ManagerRenderingObject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

CFormviewOptionToolPath::CFormviewOptionToolPath(CVesk3DView* view, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_view(view),
      m_boxes{MakeCheckBox(1151, "点の描画にディスプレイリストを使用する", this),
              MakeCheckBox(1150, "線の描画にディスプレイリストを使用する", this),
              MakeCheckBox(1134, "モデルファイル以外のファイルを\nすべてNCファイルとみなす", this),
              MakeCheckBox(1144, "NCファイル読み込み後、\nコードリストダイアログを表示する", this)},
      m_extensionEdit(new QLineEdit(this))
{
    m_extensionEdit->setObjectName(QStringLiteral("c1186"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_boxes[0], 0, 0, 1, 2);
    grid->addWidget(m_boxes[1], 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("NCファイルの拡張子："), this), 2, 0);
    grid->addWidget(m_extensionEdit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("（指定例：*.nc;*.ncd）"), this), 3, 1);
    grid->addWidget(m_boxes[2], 4, 0, 1, 2);
    grid->addWidget(m_boxes[3], 5, 0, 1, 2);
    grid->setRowStretch(6, 1);
    connect(m_boxes[2], &QCheckBox::clicked, this, &CFormviewOptionToolPath::OnClickedAnyExtension);

    const CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    m_switches[0] = manager->ToolPathUseDisplayListPoint;
    m_switches[1] = manager->ToolPathUseDisplayListLine;
    // A value other than 0 counts as on, so the switch holds just 0 or 1.
    m_switches[2] = view->AnyExtNcFile != 0;
    m_switches[3] = view->ShowCodeListAfterImport != 0;
    m_extensions = FormatNcFileFilter(view->NcExtensions);
    UpdateData(false);
    // Setting the box from code emits no clicked signal, so the field's first state is set here,
    // after the switches have been read.
    m_extensionEdit->setEnabled(m_switches[2] == 0);
}

bool CFormviewOptionToolPath::UpdateData(bool saveAndValidate)
{
    // Box i goes with switch i; the constructor and ApplySettings rely on the same order.
    for (int i = 0; i < 4; ++i)
        DDX_Check(m_boxes[i], m_switches[i], saveAndValidate);
    if (saveAndValidate)
        m_extensions = m_extensionEdit->text();
    else
        m_extensionEdit->setText(m_extensions);
    return true;
}

void CFormviewOptionToolPath::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    CManagerRenderingObject* manager = CManagerRenderingObject::GetInstance();
    manager->ToolPathUseDisplayListPoint = static_cast<std::uint8_t>(m_switches[0]);
    manager->ToolPathUseDisplayListLine = static_cast<std::uint8_t>(m_switches[1]);
    // The extensions are written even while their field is disabled, so they are still there when
    // the any-file switch is turned off again.
    m_view->NcExtensions = NcExtensionsOfText(m_extensions);
    m_view->AnyExtNcFile = m_switches[2];
    m_view->ShowCodeListAfterImport = m_switches[3];
}

void CFormviewOptionToolPath::OnClickedAnyExtension()
{
    // Just this box is read; the other controls wait for the next saving UpdateData.
    DDX_Check(m_boxes[2], m_switches[2], true);
    m_extensionEdit->setEnabled(m_switches[2] == 0);
}
