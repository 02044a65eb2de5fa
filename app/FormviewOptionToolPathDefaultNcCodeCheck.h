// Option page 395: the reference values of the NC code checks of the
// template "ToolPathDefault", one row per check entry in entry order. The
// rows keep copies; applying writes row i's value into entry i.
#pragma once

#include "SettingsPage.h"

#include <vector>

class CRenderingObjectToolPath;
class CReportList;
class CReportListModel;

class CFormviewOptionToolPathDefaultNcCodeCheck : public CSettingsPage {
    Q_OBJECT
public:
    static constexpr int IDD = 395;

    // One row's record.
    struct Row {
        QString CheckName;
        QString ReferenceValueName;  // empty: the check takes no value
        double ReferenceValue;
    };

    CFormviewOptionToolPathDefaultNcCodeCheck(CRenderingObjectToolPath* object, QWidget* parent);

    bool UpdateData(bool) override { return true; }
    void ApplySettings(bool ok) override;

    CReportList* List() const { return m_list; }
    const std::vector<Row>& Rows() const { return m_rows; }
    // The text of a row's column as the list shows it.
    QString CellText(int row, int column) const;
    // Command 32809 "基準値...": the "基準値" dialog on the selected row's
    // value, when that row's check takes one.
    void OnReferenceValue();

private:
    void OnNMRClickList(const QPoint& globalPos);
    void OnNMDblclkList();
    // The selected row when its check takes a value, else null.
    Row* SelectedRowWithValue();

    CRenderingObjectToolPath* m_object;  // not owned
    // Row i stands for check entry i: built once, never reordered.
    std::vector<Row> m_rows;
    CReportList* m_list;  // 1202
    CReportListModel* m_model;
};
