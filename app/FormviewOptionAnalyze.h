// Option page 403: how the projected area divides the model's box: into a
// number of cells per side or into cells of a given size. The options
// dialog writes the values into the view.
#pragma once

#include "SettingsPage.h"

#include <cstdint>

class CVesk3DView;
class QButtonGroup;
class QLineEdit;

class CFormviewOptionAnalyze : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 403;
    explicit CFormviewOptionAnalyze(const CVesk3DView& view, QWidget* parent);

    // The count must fit the view's signed count.
    bool UpdateData(bool saveAndValidate) override;

    std::uint32_t GetDivisionCount() const { return m_divisionCount; }
    double GetGridSize() const { return m_gridSize; }
    // 0 by division count, 1 by grid size, -1 neither.
    int GetMode() const { return m_mode; }

private:
    // Radio 1204 or 1205 clicked.
    void OnClickedMode();
    void EnableFields();

    std::uint32_t m_divisionCount;
    double m_gridSize;
    int m_mode;
    QButtonGroup* m_modes;     // 1204, 1205
    QLineEdit* m_countEdit;    // 1273
    QLineEdit* m_sizeEdit;     // 1274
};
