/*
 * Lets the user choose between a cell count and a cell size for the projected area, starting from
 * the view's current values. The constructor shows them through UpdateData(false) and then
 * disables the edit that the mode does not use; a click on a radio button repeats only that last
 * step. UpdateData(true) takes the typed numbers into the members, which the getters hand out, and
 * the view itself is only read here.
 */
#include "FormviewOptionAnalyze.h"

#include "DataExchange.h"
#include "OptionPageControls.h"
#include "Vesk3DView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>

CFormviewOptionAnalyze::CFormviewOptionAnalyze(const CVesk3DView& view, QWidget* parent)
    : CSettingsPage(IDD, parent),
      m_divisionCount(static_cast<std::uint32_t>(view.CalcProjectionTerritoryDivisionCount)),
      m_gridSize(view.CalcProjectionTerritoryGridSize),
      m_mode(view.CalcProjectionTerritorySpecifiedGridSize ? 1 : 0),
      m_modes(new QButtonGroup(this))
{
    QGroupBox* group = MakeGroupBox("投影面積計算", this);
    m_countEdit = MakeNumberEdit(1273, group);
    m_sizeEdit = MakeNumberEdit(1274, group);
    auto* grid = new QGridLayout(group);
    grid->addWidget(MakeRadioButton(1204, "グリッド分割数：", m_modes, 0, group), 0, 0);
    grid->addWidget(m_countEdit, 0, 1);
    grid->addWidget(MakeRadioButton(1205, "グリッドサイズ：", m_modes, 1, group), 1, 0);
    grid->addWidget(m_sizeEdit, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch(1);
    connect(m_modes, &QButtonGroup::buttonClicked, this, &CFormviewOptionAnalyze::OnClickedMode);
    UpdateData(false);
    EnableFields();
}

bool CFormviewOptionAnalyze::UpdateData(bool saveAndValidate)
{
    if (!saveAndValidate) {
        DDX_Text(m_countEdit, m_divisionCount, false);
        DDX_Text(m_sizeEdit, m_gridSize, false);
        DDX_Radio(m_modes, m_mode, false);
        return true;
    }
    // Both edits are read into locals, whichever mode is on, so when one fails neither member has
    // changed.
    std::uint32_t count = m_divisionCount;
    double size = m_gridSize;
    // The count is widened to 64 bits before the check: 3000000000 fits the unsigned type, stays
    // positive and is refused as greater than 2147483647.
    if (!DDX_Text(m_countEdit, count, true)
        || !DDV_MinMax(m_countEdit, std::int64_t{count}, 0, std::numeric_limits<std::int32_t>::max())
        || !DDX_Text(m_sizeEdit, size, true))
        return false;
    m_divisionCount = count;
    m_gridSize = size;
    DDX_Radio(m_modes, m_mode, true);
    return true;
}

void CFormviewOptionAnalyze::OnClickedMode()
{
    // Only the mode is taken: a field being typed is read when the dialog applies.
    m_mode = m_modes->checkedId();
    EnableFields();
}

void CFormviewOptionAnalyze::EnableFields()
{
    // With mode -1 both edits are disabled until a radio button is clicked.
    m_countEdit->setEnabled(m_mode == 0);
    m_sizeEdit->setEnabled(m_mode == 1);
}
