/*
 * Builds one drop list per mouse button from a small table and copies the chosen indexes between
 * the lists and m_selections. GetSelection then hands out what the last saving UpdateData stored.
 */
#include "FormviewOptionMouse.h"

#include "OptionPageControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

struct ButtonRow {
    int id;
    const char* label;
};
constexpr ButtonRow kRows[3] = {
    {1152, "左ボタンドラッグ："}, {1154, "中ボタンドラッグ："}, {1155, "右ボタンドラッグ："}};

}  // namespace

CFormviewOptionMouse::CFormviewOptionMouse(const std::int32_t (&modes)[3], QWidget* parent)
    : CSettingsPage(IDD, parent), m_selections{modes[0], modes[1], modes[2]}
{
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 3; ++i) {
        // The list index is itself the tracking mode: "回転" at index 1 is kept as mode 1, so
        // reordering these entries would change what is stored.
        m_lists[i] = MakeDropList(kRows[i].id, {"なし", "回転", "パン", "ズーム"}, this);
        grid->addWidget(new QLabel(QString::fromUtf8(kRows[i].label), this), i, 0);
        grid->addWidget(m_lists[i], i, 1);
    }
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(2, 1);
    UpdateData(false);
}

bool CFormviewOptionMouse::UpdateData(bool saveAndValidate)
{
    for (int i = 0; i < 3; ++i)
        DDX_CBIndex(m_lists[i], m_selections[i], saveAndValidate);
    return true;
}
