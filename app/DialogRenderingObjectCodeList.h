// The NC code list of one tool path: one row per code, the rows outside the
// path's drawing range greyed, and the ways to move that range: from a row's
// context menu, by double-click or the space key on a row, to the first code
// or to all codes, and by stepping its end forward or backward, by hand or on
// a timer, in lines or in cutting and non-cutting runs, optionally pulling
// the start behind the end as a window of fixed size. Nothing of it is kept
// in the profile.
#pragma once

#include "DialogRenderingObject.h"

#include <QTimer>

#include <cstdint>

class CReportList;
class CReportListModel;
class CRenderingObjectToolPath;
class QPushButton;

// What one step of the code list counts.
enum CodeListStepUnit { CLSU_LINE = 0, CLSU_CUTTING_RUN = 1, CLSU_RAPID_RUN = 2 };

class CDialogRenderingObjectCodeList : public CDialogRenderingObject {
    Q_OBJECT
public:
    static constexpr int IDD = 355;
    static constexpr int kStepTimerId = 100;
    // The commands of context menu 403.
    static constexpr int kDrawAllRows = 32810;
    static constexpr int kSetDrawStart = 32811;
    static constexpr int kDrawOnlyThisRow = 32812;
    static constexpr int kSetDrawEnd = 32813;
    // The four states of the five stepping buttons.
    enum ButtonState { BS_IDLE, BS_RUNNING, BS_AT_END, BS_AT_START };

    explicit CDialogRenderingObjectCodeList(CRenderingObject* object, QWidget* parent = nullptr);

    // One step of the drawing range's end; true when it moved and has not
    // reached the first (backward) or last (forward) code.
    bool Step(bool forward);
    // Ends automatic stepping; false when none was running.
    bool StopAuto();
    // The context-menu command `id` for the selected row.
    void OnCommand(int id);
    // The sub-menu of menu 403 for the selected row: 0 none, 1 inside the
    // range, 2 before its start, 3 after its end.
    int ContextSubMenuIndex() const;
    // Selects the row of code `index` alone, scrolled into view unless part
    // of it shows already (the selection pick); the caret stays.
    void SelectCode(std::uint32_t index);

    int GetAutoStepMode() const { return m_autoStepMode; }
    CReportList* List() const { return m_list; }
    QString CellText(int row, int column) const;
    // The timer period of automatic stepping in milliseconds.
    int StepPeriod() const;

    double UpdateInterval = 0.5;          // seconds between automatic steps
    std::uint32_t UpdateCount = 1;        // units per step
    std::uint32_t DrawElementCount = 0;   // steps in the drawn window; 0: no window
    int UpdateUnit = CLSU_CUTTING_RUN;    // CodeListStepUnit

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The play stops and the tool path is forgotten as the window goes: the
    // object itself is deleted later, and its tool path may be deleted first.
    void OnDestroy() override;

private:
    bool OnInitDialog();
    void CreateButtons();
    void SetButtonState(ButtonState state);
    void OnManualStep(bool forward);
    void OnAutoStep(bool forward);
    void OnStop();
    void OnTimer();
    void OnFirstRow();
    void OnDrawAll();
    void OnSetting();
    void OnRightClick(const QPoint& globalPos);
    // Double-click and space: widens the range to the selected row.
    void OnExtendToRow();
    std::uint32_t LastIndex() const;
    bool IsCutting(std::uint32_t index) const;
    // From code `e` down: passes codes of the named kind, then of the other
    // kind, and stops on the next code of the named kind; 0 when none.
    std::uint32_t WalkBack(std::uint32_t e, bool cutting) const;
    std::uint32_t StepEnd(std::uint32_t e, bool forward) const;
    void PullStart(std::uint32_t e);
    void ScrollToRow(std::uint32_t row);
    // The main view and this dialog's rows are drawn again.
    void Invalidate();

    QPushButton* m_stop = nullptr;          // 1112
    QPushButton* m_autoForward = nullptr;   // 1114
    QPushButton* m_autoBackward = nullptr;  // 1120
    QPushButton* m_manualForward = nullptr;  // 1106
    QPushButton* m_manualBackward = nullptr;  // 1101
    CReportList* m_list;                    // 1202
    CReportListModel* m_model = nullptr;    // null while the dialog is empty
    CRenderingObjectToolPath* m_toolPath = nullptr;  // not owned; null when the object is no tool path
    QTimer m_stepTimer;                     // timer 100
    int m_autoStepMode = 0;                 // 0 none, 1 forward, 2 backward
};
