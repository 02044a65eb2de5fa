#include "app/ProgressCallback.h"

#include "app/DialogProgress.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <ctime>

namespace {

// Callers report once per line, millions of times: events are pumped only
// when this much time has passed since the last pump.
constexpr long long kPumpIntervalNs = 15'000'000;

// Milliseconds resolution is plenty here, and the coarse clock costs a few
// nanoseconds where the precise one costs tens.
long long CoarseNowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

QWidget* MainWindow()
{
    auto* app = dynamic_cast<CVesk3DApp*>(QCoreApplication::instance());
    return app ? app->MainFrame() : nullptr;
}

void PumpWaitingMessages()
{
    static long long lastPump = LLONG_MIN / 2;
    const long long now = CoarseNowNs();
    if (now - lastPump < kPumpIntervalNs)
        return;
    lastPump = now;
    QCoreApplication::processEvents();
}

// Integer part of current / total * 100 + 0.5; a total of 0 or below gives
// a value clamped to 0..100.
int Percent(int current, int total)
{
    const double value = static_cast<double>(current) / total * 100.0 + 0.5;
    if (total <= 0)
        return value >= 100.0 ? 100 : value > 0.0 ? static_cast<int>(value) : 0;
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

int Report(int current, int total)
{
    if (current == -1) {
        CDialogProgress::DeleteCurrent();
        CDialogProgress::SetCurrent(new CDialogProgress);
        CDialogProgress::CreateModeless(MainWindow());
        return 1;
    }
    if (total == -1) {
        CDialogProgress::DeleteCurrent();
        return 1;
    }
    if (!CDialogProgress::Current())
        return 1;
    PumpWaitingMessages();
    CDialogProgress* dialog = CDialogProgress::Current();
    if (!dialog)
        return 1;
    if (dialog->TakeCancel()) {
        CDialogProgress::DeleteCurrent();
        return 0;
    }
    const int percent = Percent(current, total);
    dialog->SetPosition(percent);
    dialog->SetPercentText(percent);
    return 1;
}

}  // namespace

extern "C" int VESK_CALL ProgressCallback(int current, int total) noexcept
{
    try {
        return Report(current, total);
    } catch (...) {
        // Nothing may cross into a plug-in or the reader: the work goes on
        // without progress.
        return 1;
    }
}
