/*
 * Shows eight check boxes in two groups, one for the scale rulers and one for the corner text
 * fields. The two tables, m_boxes and m_switches share one index, in which 0 to 3 are rulers and 4
 * to 7 are text fields. The view is read when the page is built and written only in ApplySettings.
 */
#include "FormviewOptionView.h"

#include "OptionPageControls.h"
#include "Vesk3DView.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>

namespace {

struct SwitchControl {
    int id;
    const char* text;
};
// In the order of the switches; the scale group's boxes first.
constexpr SwitchControl kSwitches[8] = {
    {1143, "上"},   {1140, "下"},   {1141, "左"},   {1142, "右"},
    {1146, "左上"}, {1148, "右上"}, {1145, "左下"}, {1147, "右下"},
};
// Where each box sits in its group: the rulers as on the window's edges,
// the text fields as in its corners.
constexpr int kGridPlace[8][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};

}  // namespace

CFormviewOptionView::CFormviewOptionView(CVesk3DView* view, QWidget* parent)
    : CSettingsPage(IDD, parent), m_view(view)
{
    QGroupBox* groups[2] = {MakeGroupBox("スケール", this), MakeGroupBox("テキスト領域", this)};
    QGridLayout* grids[2] = {new QGridLayout(groups[0]), new QGridLayout(groups[1])};
    for (int i = 0; i < 8; ++i) {
        // Dividing by 4 picks the group: box 5, "右上", gives group 1 and lands in row 0, column 1
        // of that group's grid.
        m_boxes[i] = MakeCheckBox(kSwitches[i].id, kSwitches[i].text, groups[i / 4]);
        grids[i / 4]->addWidget(m_boxes[i], kGridPlace[i][0], kGridPlace[i][1]);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(groups[0]);
    layout->addWidget(groups[1]);
    layout->addStretch(1);

    // The view numbers rulers and text fields from 0 to 3 separately, so the text fields are
    // shifted by 4: corner 2, "左下", is kept in m_switches[6].
    for (int i = 0; i < 4; ++i) {
        m_switches[i] = view->GetRenderScale(i) ? 1 : 0;
        m_switches[4 + i] = view->GetRenderTextField(i) ? 1 : 0;
    }
    UpdateData(false);
}

bool CFormviewOptionView::UpdateData(bool saveAndValidate)
{
    for (int i = 0; i < 8; ++i)
        DDX_Check(m_boxes[i], m_switches[i], saveAndValidate);
    return true;
}

void CFormviewOptionView::ApplySettings(bool ok)
{
    if (!ok || !UpdateData(true))
        return;
    for (int i = 0; i < 4; ++i) {
        m_view->SetRenderScale(i, m_switches[i] != 0);
        m_view->SetRenderTextField(i, m_switches[4 + i] != 0);
    }
}
