/*
 * Plays through a tool path by moving its drawing range, the first and last code drawn. The range
 * is stored in the tool path; this dialog adds the step settings, the timer and the button states.
 * Step does the main work for manual and automatic play: StepEnd finds the new end, PullStart may
 * drag the start after it, and Invalidate repaints the view and the list. The step buttons and the
 * menu commands call StopAuto before they touch the range, so a running timer cannot move it again
 * behind them.
 */
#include "DialogRenderingObjectCodeList.h"

#include "DialogRenderingObjectCodeListSetting.h"
#include "DialogButtons.h"
#include "MainFrame.h"
#include "ReportList.h"
#include "platform/CodePage.h"
#include "scene/PrintfText.h"
#include "scene/RenderingObjectToolPath.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr ReportColumn kCodeColumns[] = {
    {"行", Qt::AlignLeft, 40},
    {"コード", Qt::AlignLeft, 160},
};

// One row per code; rows outside the drawing range on grey.
class CodeListModel : public CReportListModel {
public:
    CodeListModel(const CRenderingObjectToolPath& toolPath, QObject* parent)
        : CReportListModel(kCodeColumns, parent), m_toolPath(toolPath)
    {
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The code count is unsigned and Qt's row count is an int; without the cap a huge count
        // would turn negative.
        return parent.isValid() ? 0 : static_cast<int>(std::min<std::uint32_t>(m_toolPath.GetCodeCount(), INT_MAX));
    }
    QString Text(int row, int column) const override
    {
        if (row < 0 || static_cast<std::uint32_t>(row) >= m_toolPath.GetCodeCount())
            return {};
        // Lines are shown counted from 1, so row 0 reads 1.
        if (column == 0)
            return PrintfText("%5d", row + 1);
        return QString::fromStdU16String(AnsiToWide(m_toolPath.GetCodes()[static_cast<std::size_t>(row)]->Text));
    }
    QVariant Background(int row) const override
    {
        const auto index = static_cast<std::uint32_t>(row);
        // Both ends belong to the range: with start 3 and end 5, rows 3, 4 and 5 keep the default
        // background, which the invalid QVariant stands for.
        if (index < m_toolPath.GetDrawStart() || index > m_toolPath.GetDrawEnd())
            return QColor(128, 128, 128);
        return {};
    }

private:
    const CRenderingObjectToolPath& m_toolPath;
};

// The stepping symbols: bars and triangles pointing the way of the step.
enum class StepSymbol { Stop, AutoForward, AutoBackward, ManualForward, ManualBackward };

QIcon SymbolIcon(StepSymbol symbol)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The shifts below make each backward symbol the mirror image of its forward one about x = 8.
    // The automatic forward triangles span x 2 to 10 and 8 to 16, the backward ones 6 to 14 and 0
    // to 8.
    const QPolygonF right({QPointF(4, 2), QPointF(12, 8), QPointF(4, 14)});
    const QPolygonF left({QPointF(12, 2), QPointF(4, 8), QPointF(12, 14)});
    switch (symbol) {
    case StepSymbol::Stop: painter.drawRect(3, 3, 10, 10); break;
    case StepSymbol::AutoForward:
        painter.drawPolygon(right.translated(-2, 0));
        painter.drawPolygon(right.translated(4, 0));
        break;
    case StepSymbol::AutoBackward:
        painter.drawPolygon(left.translated(2, 0));
        painter.drawPolygon(left.translated(-4, 0));
        break;
    case StepSymbol::ManualForward:
        painter.drawPolygon(right.translated(-1, 0));
        painter.drawRect(12, 2, 2, 12);
        break;
    case StepSymbol::ManualBackward:
        painter.drawPolygon(left.translated(1, 0));
        painter.drawRect(2, 2, 2, 12);
        break;
    }
    return QIcon(pixmap);
}

// A button that shows its symbol in place of its text.
QPushButton* SymbolButton(int id, const char* text, StepSymbol symbol, QWidget* parent)
{
    QPushButton* button = CommandButton(id, text, parent);
    // The text is copied to the tool tip and the accessible name before it is cleared, as both are
    // taken from the button itself.
    button->setToolTip(button->text());
    button->setAccessibleName(button->text());
    button->setText(QString());
    button->setIcon(SymbolIcon(symbol));
    return button;
}

}  // namespace

CDialogRenderingObjectCodeList::CDialogRenderingObjectCodeList(CRenderingObject* object, QWidget* parent)
    : CDialogRenderingObject(IDD, object), m_list(new CReportList(1202, this))
{
    // The flags are passed along because setParent alone would turn the dialog into an embedded
    // child widget.
    if (parent)
        setParent(parent, windowFlags() | Qt::Dialog);
    m_stepTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_stepTimer, &QTimer::timeout, this, &CDialogRenderingObjectCodeList::OnTimer);
    CreateButtons();
    m_list->installEventFilter(this);
    // CreateButtons has installed the grid, so it must run before this line. The "this->" is
    // needed because the local variable hides the method's name.
    auto* layout = qobject_cast<QGridLayout*>(this->layout());
    layout->addWidget(m_list, 1, 0, 1, 2);
    m_list->setMinimumSize(240, 300);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    OnInitDialog();
}

void CDialogRenderingObjectCodeList::CreateButtons()
{
    m_manualBackward = SymbolButton(1101, "手動逆送り", StepSymbol::ManualBackward, this);
    m_autoBackward = SymbolButton(1120, "自動逆送り", StepSymbol::AutoBackward, this);
    m_stop = SymbolButton(1112, "停止", StepSymbol::Stop, this);
    m_autoForward = SymbolButton(1114, "自動順送り", StepSymbol::AutoForward, this);
    m_manualForward = SymbolButton(1106, "手動順送り", StepSymbol::ManualForward, this);
    QPushButton* first = CommandButton(1119, "先頭行", this);
    QPushButton* all = CommandButton(1118, "全描画", this);
    QPushButton* setting = CommandButton(1122, "設定...", this);
    connect(m_manualBackward, &QPushButton::clicked, this, [this] { OnManualStep(false); });
    connect(m_manualForward, &QPushButton::clicked, this, [this] { OnManualStep(true); });
    connect(m_autoBackward, &QPushButton::clicked, this, [this] { OnAutoStep(false); });
    connect(m_autoForward, &QPushButton::clicked, this, [this] { OnAutoStep(true); });
    connect(m_stop, &QPushButton::clicked, this, &CDialogRenderingObjectCodeList::OnStop);
    connect(first, &QPushButton::clicked, this, &CDialogRenderingObjectCodeList::OnFirstRow);
    connect(all, &QPushButton::clicked, this, &CDialogRenderingObjectCodeList::OnDrawAll);
    connect(setting, &QPushButton::clicked, this, &CDialogRenderingObjectCodeList::OnSetting);

    auto* steps = new QHBoxLayout;
    for (QPushButton* button : {m_manualBackward, m_autoBackward, m_stop, m_autoForward, m_manualForward})
        steps->addWidget(button);
    steps->addStretch();
    auto* range = new QHBoxLayout;
    for (QPushButton* button : {first, all, setting})
        range->addWidget(button);
    range->addStretch();
    auto* layout = new QGridLayout(this);
    layout->addLayout(steps, 0, 0);
    layout->addLayout(range, 0, 1);
}

bool CDialogRenderingObjectCodeList::OnInitDialog()
{
    m_toolPath = dynamic_cast<CRenderingObjectToolPath*>(TargetObject());
    if (!m_toolPath)
        return false;
    setWindowTitle(m_toolPath->GetName());
    m_model = new CodeListModel(*m_toolPath, this);
    m_list->SetModel(m_model);
    connect(m_list, &CReportList::RightClicked, this, &CDialogRenderingObjectCodeList::OnRightClick);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CDialogRenderingObjectCodeList::OnExtendToRow);
    m_autoStepMode = 0;
    SetButtonState(BS_AT_END);
    return true;
}

QString CDialogRenderingObjectCodeList::CellText(int row, int column) const
{
    return m_model ? m_model->data(m_model->index(row, column), Qt::DisplayRole).toString() : QString();
}

// The state is used directly as a row number, so the enumerator values must follow the order of
// the table. At the end, automatic forward stays enabled because OnAutoStep can start over from
// there; at the start, both backward buttons are off.
void CDialogRenderingObjectCodeList::SetButtonState(ButtonState state)
{
    // manual backward, automatic backward, stop, automatic forward, manual forward
    static constexpr bool kEnabled[4][5] = {
        {true, true, false, true, true},      // idle
        {false, false, true, false, false},   // running
        {true, true, false, true, false},     // at end
        {false, false, false, true, true},    // at start
    };
    const bool* row = kEnabled[state];
    m_manualBackward->setEnabled(row[0]);
    m_autoBackward->setEnabled(row[1]);
    m_stop->setEnabled(row[2]);
    m_autoForward->setEnabled(row[3]);
    m_manualForward->setEnabled(row[4]);
}

// An empty path gives 0 instead of wrapping round to the largest unsigned value. A result of 0
// therefore does not prove that a code exists.
std::uint32_t CDialogRenderingObjectCodeList::LastIndex() const
{
    const std::uint32_t count = m_toolPath->GetCodeCount();
    return count == 0 ? 0 : count - 1;
}

// The index is not checked here, so callers must keep it below the code count.
bool CDialogRenderingObjectCodeList::IsCutting(std::uint32_t index) const
{
    return (m_toolPath->GetCodes()[index]->ModalFlags & NCM_CUTTING) != 0;
}

// Finds the end of the previous run of the wanted kind. Take codes C C R R C C, with C cutting and
// R not: from 5 with cutting true, the first loop leaves the current run and stops at 3, the
// second crosses the R codes and stops at 1. From 5 with cutting false, the first loop does not
// move and the second stops at 3. When no such run is left the result is 0.
std::uint32_t CDialogRenderingObjectCodeList::WalkBack(std::uint32_t e, bool cutting) const
{
    // Signed and wider than the index, so that it can reach -1 and end the loops.
    std::int64_t i = std::min(e, LastIndex());
    if (i == 0 || m_toolPath->GetCodeCount() == 0)
        return 0;
    while (i >= 0 && IsCutting(static_cast<std::uint32_t>(i)) == cutting)
        --i;
    while (i >= 0 && IsCutting(static_cast<std::uint32_t>(i)) != cutting)
        --i;
    return i < 0 ? 0 : static_cast<std::uint32_t>(i);
}

std::uint32_t CDialogRenderingObjectCodeList::StepEnd(std::uint32_t e, bool forward) const
{
    const std::uint32_t last = LastIndex();
    // Sums in 64 bits: a step of any size never wraps round; runs stop at the ends.
    if (UpdateUnit == CLSU_LINE) {
        // With last 99, a step of 10 from 95 ends at 99, not 105.
        if (forward)
            return static_cast<std::uint32_t>(std::min<std::uint64_t>(std::uint64_t{e} + UpdateCount, last));
        // The comparison comes first because an unsigned subtraction below 0 would wrap.
        return e < UpdateCount ? 0 : e - UpdateCount;
    }
    const bool cutting = UpdateUnit == CLSU_CUTTING_RUN;
    // Each pass moves by one run. The loop leaves early at either end of the path, so a very large
    // UpdateCount does not keep it spinning.
    for (std::uint32_t n = 0; n < UpdateCount; ++n) {
        if (forward) {
            const std::int64_t next = cutting ? m_toolPath->NextCuttingRunEnd(e) : m_toolPath->NextRapidRunEnd(e);
            e = next < 0 ? 0 : static_cast<std::uint32_t>(next);
            if (e >= last)
                break;
        } else {
            e = WalkBack(e, cutting);
            if (e == 0)
                break;
        }
    }
    return e;
}

// Moves the start so that the last DrawElementCount * UpdateCount units up to e stay drawn. In
// lines, with e = 20 and 2 * 5 = 10 units, the start becomes 11 and rows 11 to 20 remain; with e =
// 5 there are fewer than ten rows, so the start is 0.
void CDialogRenderingObjectCodeList::PullStart(std::uint32_t e)
{
    const std::uint64_t steps = std::uint64_t{DrawElementCount} * UpdateCount;
    std::uint32_t s = 0;
    if (UpdateUnit == CLSU_LINE) {
        s = std::uint64_t{e} + 1 < steps ? 0 : static_cast<std::uint32_t>(std::uint64_t{e} + 1 - steps);
    } else {
        std::uint32_t walked = e;
        // The walk ends on the last code of the run before the wanted part, so the start is one
        // further on. In C C R R C C, one cutting run back from 5 gives 1 and the start becomes 2.
        // Reaching 0 means the path's beginning, which is drawn too.
        for (std::uint64_t n = 0; n < steps && walked != 0; ++n)
            walked = WalkBack(walked, UpdateUnit == CLSU_CUTTING_RUN);
        s = walked == 0 ? 0 : walked + 1;
    }
    m_toolPath->SetDrawStart(s);
}

// Moves the end by one step and returns true while the limit in that direction is not reached.
// OnAutoStep relies on this to decide whether to start the timer.
bool CDialogRenderingObjectCodeList::Step(bool forward)
{
    if (!m_toolPath)
        return false;
    const std::uint32_t last = LastIndex();
    const std::uint32_t limit = forward ? last : 0;
    std::uint32_t e = m_toolPath->GetDrawEnd();
    if (e == limit) {
        StopAuto();
        return false;
    }
    e = StepEnd(e, forward);
    m_toolPath->SetDrawEnd(e);
    ScrollToRow(e);
    bool result = true;
    if (e == limit) {
        // StopAuto may set the idle state, so the state for the end or the start has to be set
        // after it.
        StopAuto();
        SetButtonState(forward ? BS_AT_END : BS_AT_START);
        result = false;
    }
    // With DrawElementCount 0 the start stays put and the drawn part changes only at its end.
    if (DrawElementCount != 0)
        PullStart(e);
    Invalidate();
    return result;
}

// The buttons change only when play was running, so a call at rest keeps the state for the end or
// the start.
bool CDialogRenderingObjectCodeList::StopAuto()
{
    if (m_autoStepMode == 0)
        return false;
    m_autoStepMode = 0;
    m_stepTimer.stop();
    SetButtonState(BS_IDLE);
    return true;
}

int CDialogRenderingObjectCodeList::StepPeriod() const
{
    // The window system's timers tick at most every 10 ms; anything that is
    // no number of seconds runs at that pace, a huge one at the longest.
    const double ms = UpdateInterval * 1000.0;
    // Written as a negation so that NaN, which fails every comparison, also gets 10. An interval
    // of 0.005 s gives 10 and one of 0.25 s gives 250.
    if (!(ms >= 10.0))
        return 10;
    // The bound is tested before the cast, as converting a double too large for an int is
    // undefined.
    return ms >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(ms);
}

void CDialogRenderingObjectCodeList::OnManualStep(bool forward)
{
    StopAuto();
    // Idle comes before the step, because Step may replace it with the state for the end or the
    // start.
    SetButtonState(BS_IDLE);
    Step(forward);
}

void CDialogRenderingObjectCodeList::OnAutoStep(bool forward)
{
    StopAuto();
    if (!m_toolPath)
        return;
    if (forward && m_toolPath->GetDrawEnd() == LastIndex())
        m_toolPath->SetDrawEnd(0);  // the play starts over; the start stays
    // The first step is made at once instead of after one period. If it already reaches the limit,
    // Step has set the buttons and no timer is started.
    if (!Step(forward))
        return;
    m_autoStepMode = forward ? 1 : 2;
    m_stepTimer.start(StepPeriod());
    SetButtonState(BS_RUNNING);
}

void CDialogRenderingObjectCodeList::OnStop()
{
    StopAuto();
    SetButtonState(BS_IDLE);
}

// Mode 1 plays forward and mode 2 backward. At the limit Step stops the timer itself, so the
// result is not needed here.
void CDialogRenderingObjectCodeList::OnTimer()
{
    // Qt coalesces timer ticks, so a slow step never queues catch-up steps.
    Step(m_autoStepMode == 1);
}

void CDialogRenderingObjectCodeList::OnFirstRow()
{
    StopAuto();
    SetButtonState(BS_AT_START);
    if (!m_toolPath)
        return;
    // The start goes to 0 first, so it cannot lie beyond the end between the two calls.
    m_toolPath->SetDrawStart(0);
    m_toolPath->SetDrawEnd(0);
    ScrollToRow(0);
    Invalidate();
}

void CDialogRenderingObjectCodeList::OnDrawAll()
{
    StopAuto();
    SetButtonState(BS_AT_END);
    if (!m_toolPath)
        return;
    m_toolPath->SetDrawStart(0);
    m_toolPath->SetDrawEnd(LastIndex());
    ScrollToRow(LastIndex());
    Invalidate();
}

void CDialogRenderingObjectCodeList::OnSetting()
{
    // Play stops first because exec runs its own event loop, in which the timer would go on
    // stepping. A new interval takes effect when play next starts.
    StopAuto();
    CDialogRenderingObjectCodeListSetting setting(this);
    setting.UpdateInterval = UpdateInterval;
    setting.UpdateCount = UpdateCount;
    setting.DrawElementCount = DrawElementCount;
    setting.UpdateUnit = UpdateUnit;
    // Only an accepted dialog changes the settings; otherwise all four keep their values.
    if (setting.exec() != QDialog::Accepted)
        return;
    UpdateInterval = setting.UpdateInterval;
    UpdateCount = setting.UpdateCount;
    DrawElementCount = setting.DrawElementCount;
    UpdateUnit = setting.UpdateUnit;
}

// The result indexes the titles and command lists of OnRightClick. With the range 10 to 20, row 4
// gives 2, row 15 gives 1, row 30 gives 3, and no selection gives 0.
int CDialogRenderingObjectCodeList::ContextSubMenuIndex() const
{
    const int row = m_list->GetSelectedRow();
    if (row < 0 || !m_toolPath)
        return 0;
    const auto r = static_cast<std::uint32_t>(row);
    if (r < m_toolPath->GetDrawStart())
        return 2;
    return r > m_toolPath->GetDrawEnd() ? 3 : 1;
}

void CDialogRenderingObjectCodeList::OnRightClick(const QPoint& globalPos)
{
    static const char* const kTitles[] = {"[アイテム外]", "[描画行]", "[前方非描画行]", "[後方非描画行]"};
    // Each sub-menu's commands in order; 0 stands for a separator.
    static constexpr int kItems[4][5] = {
        {kDrawAllRows},
        {kSetDrawStart, kSetDrawEnd, 0, kDrawOnlyThisRow, kDrawAllRows},
        {kSetDrawStart, 0, kDrawOnlyThisRow, kDrawAllRows},
        {kSetDrawEnd, 0, kDrawOnlyThisRow, kDrawAllRows},
    };
    // The unused places in kItems are 0 as well, the same as a separator, so the counts are what
    // ends each list. They must be kept in step with it.
    static constexpr int kItemCounts[4] = {1, 5, 4, 4};
    const int index = ContextSubMenuIndex();
    QMenu menu(QString::fromUtf8(kTitles[index]), this);
    for (int i = 0; i < kItemCounts[index]; ++i) {
        const int id = kItems[index][i];
        if (id == 0) {
            menu.addSeparator();
            continue;
        }
        const char* text = id == kDrawAllRows       ? "すべての行を描画"
                           : id == kSetDrawStart    ? "この行を描画開始行にする"
                           : id == kSetDrawEnd      ? "この行を描画終了行にする"
                                                    : "この行以外を非描画";
        // The id is captured by value because each pass of the loop has its own, and the action
        // fires later, inside exec.
        connect(menu.addAction(QString::fromUtf8(text)), &QAction::triggered, this, [this, id] { OnCommand(id); });
    }
    menu.exec(globalPos);
}

void CDialogRenderingObjectCodeList::OnCommand(int id)
{
    if (!m_toolPath)
        return;
    StopAuto();
    // Drawing everything needs no selected row, so it is handled before the selection is tested.
    if (id == kDrawAllRows) {
        SetButtonState(BS_AT_END);
        m_toolPath->SetDrawStart(0);
        m_toolPath->SetDrawEnd(LastIndex());
        Invalidate();
        return;
    }
    const int row = m_list->GetSelectedRow();
    if (row < 0)
        return;
    const auto r = static_cast<std::uint32_t>(row);
    if (id == kSetDrawStart) {
        // The button state is left alone here, since the step buttons depend on where the end is
        // and only the start moves.
        m_toolPath->SetDrawStart(r);
    } else if (id == kSetDrawEnd) {
        SetButtonState(BS_IDLE);
        m_toolPath->SetDrawEnd(r);
    } else if (id == kDrawOnlyThisRow) {
        SetButtonState(BS_IDLE);
        m_toolPath->SetDrawStart(r);
        m_toolPath->SetDrawEnd(r);
    }
    Invalidate();
}

// The range only ever grows here: from 10 to 20, row 4 makes it 4 to 20 and row 30 makes it 10 to
// 30, while row 15 changes nothing and skips the repaint.
void CDialogRenderingObjectCodeList::OnExtendToRow()
{
    const int row = m_list->GetSelectedRow();
    if (row < 0 || !m_toolPath)
        return;
    const auto r = static_cast<std::uint32_t>(row);
    if (r < m_toolPath->GetDrawStart())
        m_toolPath->SetDrawStart(r);
    else if (r > m_toolPath->GetDrawEnd())
        m_toolPath->SetDrawEnd(r);
    else
        return;
    Invalidate();
}

bool CDialogRenderingObjectCodeList::eventFilter(QObject* watched, QEvent* event)
{
    // The space key widens the range instead of toggling the selection.
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        OnExtendToRow();
        return true;
    }
    return CDialogRenderingObject::eventFilter(watched, event);
}

// The timer stops before the path pointer is cleared, and the null pointer then makes the handlers
// that test it return early. The list lets go of the model before the model is deleted, so the
// view is never left with a dead one.
void CDialogRenderingObjectCodeList::OnDestroy()
{
    StopAuto();
    m_toolPath = nullptr;
    if (m_model) {
        m_list->setModel(nullptr);
        delete m_model;  // it reads the tool path
        m_model = nullptr;
    }
}

// An index beyond the rows is ignored, as is any call while there is no model.
void CDialogRenderingObjectCodeList::SelectCode(std::uint32_t index)
{
    if (!m_model || index >= static_cast<std::uint32_t>(m_model->rowCount()))
        return;
    const QModelIndex row = m_model->index(static_cast<int>(index), 0);
    m_list->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // A row already partly in view stays where it is.
    if (!m_list->visualRect(row).intersects(m_list->viewport()->rect()))
        m_list->scrollTo(row);
}

void CDialogRenderingObjectCodeList::ScrollToRow(std::uint32_t row)
{
    // The unsigned comparison comes before the cast: a row that passes is below an int row count
    // and so fits into an int.
    if (m_model && row < static_cast<std::uint32_t>(m_model->rowCount()))
        m_list->scrollTo(m_model->index(static_cast<int>(row), 0));
}

void CDialogRenderingObjectCodeList::Invalidate()
{
    CMainFrame::InvalidateActiveView();
    // The list is refreshed along with the view because its grey rows depend on the drawing range.
    if (m_model)
        m_model->Refresh();
}
