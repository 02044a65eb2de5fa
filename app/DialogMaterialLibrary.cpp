/*
 * Offers the library's preset names in a combo box and passes the choice through SelectedIndex:
 * showEvent copies it into the list, accept copies it back, and a cancel leaves the caller's
 * value.
 */
#include "DialogMaterialLibrary.h"

#include "DialogButtons.h"
#include "core/ManagerMaterialLibrary.h"

#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>

CDialogMaterialLibrary::CDialogMaterialLibrary(QWidget* parent)
    : QDialog(parent), m_list(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("物質ライブラリ"));
    m_list->setObjectName(QStringLiteral("c1153"));
    m_list->setMinimumWidth(200);
    if (const CManagerMaterialLibrary* library = CManagerMaterialLibrary::GetInstance()) {
        // No preset is skipped, so a list row equals the preset's index. Without a library the
        // list stays empty and OK returns -1.
        for (const CQvMaterialWithName& preset : library->Presets)
            m_list->addItem(QString::fromStdU16String(preset.Name));
    }
    const auto [ok, cancel] = MakeOkCancelButtons(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addWidget(ok, 0, 1);
    layout->addWidget(cancel, 1, 1);
}

void CDialogMaterialLibrary::showEvent(QShowEvent* event)
{
    m_list->setCurrentIndex(SelectedIndex);
    QDialog::showEvent(event);
}

void CDialogMaterialLibrary::accept()
{
    SelectedIndex = m_list->currentIndex();
    QDialog::accept();
}
