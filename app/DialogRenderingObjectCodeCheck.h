// The NC code check dialog of one tool path: lists the path's checks with
// their reference values and the number of codes each flagged, runs them all,
// edits a check's reference value and draws the codes the selected check
// flagged as overlays. The results live in the path's check entries, so the
// list shows them afresh whenever it repaints.
#pragma once

#include "DialogRenderingObject.h"

class CRenderingObjectToolPath;
struct NcCodeCheckEntry;
class CReportList;
class CReportListModel;
class QPushButton;

class CDialogRenderingObjectCodeCheck : public CDialogRenderingObject {
    Q_OBJECT
public:
    static constexpr int IDD = 353;

    explicit CDialogRenderingObjectCodeCheck(CRenderingObject* object);

    // The text of a row's column as the list shows it.
    QString CellText(int row, int column) const;
    CReportList* List() const { return m_list; }

    void OnBnClickedRunCheck();
    void OnBnClickedDraw();
    // Runs the reference-value dialog for the selected row's check.
    void OnReferenceValue();

protected:
    void OnDestroy() override;

private:
    // False when the object is not a tool path: the dialog stays empty.
    bool OnInitDialog();
    void OnNMRClickList(const QPoint& globalPos);
    void OnNMDblclkList();
    // The selected row's entry when it takes a reference value, else null.
    NcCodeCheckEntry* SelectedEntryWithValue() const;
    void InvalidateList();

    CReportList* m_list;                      // 1202
    CReportListModel* m_model = nullptr;      // null while the dialog is empty
    CRenderingObjectToolPath* m_toolPath = nullptr;  // not owned; null when the object is no tool path
};
