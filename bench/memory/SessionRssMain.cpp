// vesk_session_rss: the viewer's whole-process resident size through a
// user's session, the program driven from inside (the same application,
// window, view and plug-ins as VeskNcViewer; input goes to the view as the
// window system's events do). Run under an X server (bench/memory.sh).
//
//   vesk_session_rss close ROUNDS FILE...   each round opens every FILE (one
//       drop each) and then runs すべて閉じる; one line per step.
//   vesk_session_rss picks PICKS FILE       opens FILE, opens 要素特性 in its
//       face mode (a model) or line mode (a program) and right-clicks the
//       object PICKS times.
//   vesk_session_rss smallclose TIMES LARGE SMALL   opens LARGE, then TIMES
//       over opens SMALL and closes it alone (閉じる): the frame after each
//       close against the later frames of the same scene. LARGE is drawn until
//       SMALL is in (its lists and the driver's bins of its frames are
//       there) and hidden for the frames that are timed, whose times then
//       vary by a few ms instead of a hundred on a busy machine.
//   vesk_session_rss closes ORDER FILE[,FILE...]...   opens the files of
//       each argument in one drop (their lists compile together), then
//       closes files one at a time (閉じる) in ORDER, their numbers from 1
//       across the arguments ("3,1"), with the figures of each close and,
//       for comparison, the probe's longest lateness on the idle GUI once the
//       view has settled, for as long as the return took (at least 0.5 s).
//
// Frames are timed from what asks for them (a close, or a plain repaint for
// a later frame) to their swap, as time and as the GUI thread's processor
// time. After each すべて閉じる or 閉じる: its frame, how long the heap
// return took on its own thread (it starts at that frame's swap), and the
// longest lateness of a 10 ms timer of the GUI thread that allocates
// meanwhile (CHeapReturnProbe, measured from the swap on; after 閉じる, that
// of ticks whose wait held a frame of the window apart).
//
// Every figure is read once the view is idle: no frame and no busy event
// for a while after the last (so the compile of the display lists is done).
// A line: "step rss_MiB anon_MiB file_MiB heap_in_use_MiB heap_free_MiB
// mapped_MiB", the heap figures from the allocator's own statistics.
#include "app/CommandTable.h"
#include "app/DialogPickReport.h"
#include "app/HeapReturnProbe.h"
#include "bench/support/PeakMemory.h"
#include "app/MainFrame.h"
#include "app/Vesk3DApp.h"
#include "app/Vesk3DView.h"
#include "platform/HeapReturn.h"
#include "scene/ManagerRenderingObject.h"
#include "scene/TreeCtrlRenderingObject.h"
#include "scene/Vesk3DManagerPickObject.h"

#include <QAction>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace {

constexpr int kElementPropertyId = 32804;
// Entries of the element-property mode list.
constexpr int kLineMode = 1;
constexpr int kFaceMode = 2;
// A call of the event loop longer than this is work, not idling.
constexpr qint64 kBusyMs = 20;
constexpr qint64 kQuietMs = 1500;
constexpr qint64 kGiveUpMs = 600000;
// The least time the probe's timer is watched on an idle GUI after a close.
constexpr int kIdleWatchMs = 500;

double StatusMiB(const char* field)
{
    return double(StatusKb(field)) / 1024.0;
}

void Report(const std::string& step)
{
    const struct mallinfo2 heap = mallinfo2();
    constexpr double kMiB = 1024.0 * 1024.0;
    std::printf("%-24s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f\n", step.c_str(), StatusMiB("VmRSS"),
                StatusMiB("RssAnon"), StatusMiB("RssFile"), double(heap.uordblks) / kMiB,
                double(heap.fordblks) / kMiB, double(heap.hblkhd) / kMiB);
    std::fflush(stdout);
}

struct Frame {
    double ms = -1;
    double guiCpuMs = 0;
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

class Session {
public:
    explicit Session(CVesk3DView& view) : m_view(view)
    {
        QObject::connect(&view, &QOpenGLWidget::frameSwapped, [this] { m_lastBusy.start(); });
        m_lastBusy.start();
    }

    // Runs the event loop until the view has been idle for kQuietMs.
    bool Settle()
    {
        QElapsedTimer total;
        total.start();
        m_lastBusy.start();
        while (m_lastBusy.elapsed() < kQuietMs) {
            if (total.elapsed() > kGiveUpMs)
                return false;
            QElapsedTimer call;
            call.start();
            QApplication::processEvents(QEventLoop::AllEvents, 50);
            if (call.elapsed() > kBusyMs)
                m_lastBusy.start();
            else
                QThread::msleep(5);
        }
        return true;
    }

    void Open(const QStringList& paths) { m_view.OnDropFiles(paths); }
    bool Run(int id)
    {
        QAction* action = CVesk3DApp::Instance()->MainFrame()->Action(id);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    void Click(Qt::MouseButton button, QPointF at)
    {
        // A right click on nothing opens the view's menu: closed at once.
        QTimer::singleShot(0, [] {
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        });
        const QPointF global = m_view.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_view, &release);
    }
    CVesk3DView& View() { return m_view; }

    // From `cause` to the swap of the frame it asked for: the time, and the
    // processor time of the GUI thread (which does the close, the frame's
    // setup and the driver's binning; the rasterizer threads are not in it),
    // in ms. The second varies much less on a busy machine.
    Frame TimeFrame(const std::function<void()>& cause)
    {
        QElapsedTimer since;
        Frame frame;
        const double cpuBefore = ThreadCpuMs();
        const QMetaObject::Connection swapped = QObject::connect(&m_view, &QOpenGLWidget::frameSwapped, [&] {
            if (frame.ms < 0) {
                frame.ms = double(since.nsecsElapsed()) / 1e6;
                frame.guiCpuMs = ThreadCpuMs() - cpuBefore;
            }
        });
        since.start();
        cause();
        while (frame.ms < 0 && since.elapsed() < kGiveUpMs)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QObject::disconnect(swapped);
        return frame;
    }
    // The medians of a few later frames, each a plain repaint.
    Frame LaterFrame()
    {
        std::vector<double> ms, cpu;
        for (int i = 0; i < 5; ++i) {
            const Frame frame = TimeFrame([this] { m_view.update(); });
            ms.push_back(frame.ms);
            cpu.push_back(frame.guiCpuMs);
        }
        std::nth_element(ms.begin(), ms.begin() + 2, ms.end());
        std::nth_element(cpu.begin(), cpu.begin() + 2, cpu.end());
        return {ms[2], cpu[2]};
    }

private:
    CVesk3DView& m_view;
    QElapsedTimer m_lastBusy;
};

// Runs the event loop under the probe (CHeapReturnProbe: a 10 ms timer that
// allocates) until the heap return that follows a close has ended, or, when
// none runs, until a second has passed since the last frame (a composition
// of the window can come before the view's paint that starts the return):
// how late the timer came at worst is how long the GUI waited. No return: a
// return time of -1.
CHeapReturnProbe::Figures WaitForTheReturn(const QOpenGLWidget& view, unsigned returnsBefore)
{
    CHeapReturnProbe::Figures figures;
    figures.returnSeconds = -1e-3;
    CHeapReturnProbe probe(view, [&figures](const CHeapReturnProbe::Figures& watched) { figures = watched; });
    probe.Watch(returnsBefore);
    QElapsedTimer since;
    since.start();
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    const QMetaObject::Connection swapped =
        QObject::connect(&view, &QOpenGLWidget::frameSwapped, [&sinceFrame] { sinceFrame.start(); });
    while (probe.IsWatching() &&
           (IsHeapReturnRunning() || HeapReturnCount() != returnsBefore || sinceFrame.elapsed() < 1000) &&
           since.elapsed() < kGiveUpMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(swapped);
    return figures;
}

// The probe's longest lateness over `ms` without a return, once `cause` has
// run: what the machine causes on its own.
double WaitWithoutReturnMs(const QOpenGLWidget& view, int ms, const std::function<void()>& cause)
{
    double longest = 0;
    CHeapReturnProbe probe(view, [&longest](const CHeapReturnProbe::Figures& watched) {
        longest = std::max(watched.longestWaitSeconds, watched.longestWithFrameSeconds) * 1e3;
    });
    probe.WatchIdle(ms);
    cause();
    while (probe.IsWatching())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return longest;
}

bool IsModel(const QString& path)
{
    return QFileInfo(path).suffix().compare(QStringLiteral("nc"), Qt::CaseInsensitive) != 0;
}

int CloseRounds(Session& session, int rounds, const QStringList& files)
{
    for (int round = 1; round <= rounds; ++round) {
        for (const QString& file : files) {
            session.Open({file});
            if (!session.Settle())
                return 1;
            Report("open " + QFileInfo(file).fileName().toStdString());
        }
        const double later = session.LaterFrame().ms;
        const unsigned returns = HeapReturnCount();
        bool ran = false;
        const double frame = session.TimeFrame([&] { ran = session.Run(CommandId::FileCloseAll); }).ms;
        if (!ran)
            return 1;
        const CHeapReturnProbe::Figures wait = WaitForTheReturn(session.View(), returns);
        if (!session.Settle())
            return 1;
        Report("close all " + std::to_string(round));
        std::printf("close all %d: later frame before it %.1f ms, its frame %.1f ms, heap return %.1f ms on its "
                    "thread, longest GUI wait meanwhile %.1f ms\n",
                    round, later, frame, wait.returnSeconds * 1e3,
                    std::max(wait.longestWaitSeconds, wait.longestWithFrameSeconds) * 1e3);
    }
    return 0;
}

// Opens each group of files in one drop (the lists of a group compile
// together, their blocks interleaved in the heap), then closes files one at
// a time (as 閉じる does) in `order`: their numbers from 1 across the groups.
int ClosesInOrder(Session& session, const std::vector<int>& order, const std::vector<QStringList>& groups)
{
    CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
    std::vector<QTreeWidgetItem*> items;
    std::vector<std::string> names;
    for (const QStringList& group : groups) {
        session.Open(group);
        if (!session.Settle() || tree->topLevelItemCount() != int(items.size()) + group.size())
            return 1;
        std::string step = "open";
        for (const QString& file : group) {
            items.push_back(tree->topLevelItem(int(items.size())));
            names.push_back(std::to_string(names.size() + 1) + " " + QFileInfo(file).fileName().toStdString());
            step += " " + names.back();
        }
        Report(step);
    }
    for (const int number : order) {
        if (number < 1 || number > int(items.size()) || !items[number - 1])
            return 2;
        QTreeWidgetItem* item = std::exchange(items[number - 1], nullptr);
        const unsigned returns = HeapReturnCount();
        const Frame frame = session.TimeFrame([tree, item] {
            tree->DeleteItem(item);
            CMainFrame::InvalidateActiveView();
        });
        const CHeapReturnProbe::Figures wait = WaitForTheReturn(session.View(), returns);
        if (!session.Settle())
            return 1;
        const std::string step = "close " + names[number - 1];
        Report(step);
        const int span = std::max(int(wait.returnSeconds * 1e3), kIdleWatchMs);
        const double idle = WaitWithoutReturnMs(session.View(), span, [] {});
        // The tree's repaint and the window's composition, as after a close.
        const double composed =
            WaitWithoutReturnMs(session.View(), kIdleWatchMs, [tree] { tree->viewport()->update(); });
        std::printf("%s: its frame %.1f ms, heap taken in %.1f ms on the GUI thread and returned in %.1f ms on its "
                    "thread, %d frames meanwhile; longest GUI wait meanwhile %.1f ms with a frame, %.1f ms without "
                    "(idle: %.1f ms; a composition alone: %.1f ms)\n",
                    step.c_str(), frame.ms, wait.takeSeconds * 1e3, wait.returnSeconds * 1e3, wait.frames,
                    wait.longestWithFrameSeconds * 1e3, wait.longestWaitSeconds * 1e3, idle, composed);
    }
    return 0;
}

int SmallCloses(Session& session, int times, const QString& large, const QString& small)
{
    session.Open({large});
    if (!session.Settle())
        return 1;
    CTreeCtrlRenderingObject* tree = CManagerRenderingObject::GetInstance()->Tree;
    QTreeWidgetItem* largeItem = tree->topLevelItem(0);
    for (int time = 1; time <= times; ++time) {
        CTreeCtrlRenderingObject::SetCheck(largeItem, true);
        session.Open({small});
        if (!session.Settle() || tree->topLevelItemCount() != 2)
            return 1;
        CTreeCtrlRenderingObject::SetCheck(largeItem, false);
        CMainFrame::InvalidateActiveView();
        if (!session.Settle())
            return 1;
        const unsigned returns = HeapReturnCount();
        // As 閉じる does on the small object's item.
        const Frame frame = session.TimeFrame([tree] {
            tree->DeleteItem(tree->topLevelItem(1));
            CMainFrame::InvalidateActiveView();
        });
        if (!session.Settle())
            return 1;
        // The same scene drawn again.
        const Frame later = session.LaterFrame();
        std::printf("small close %d: GUI thread %.1f ms for the frame after the close, %.1f for a later frame "
                    "(longer by %.1f); time %.1f ms, later %.1f (longer by %.1f); heap returns %u\n",
                    time, frame.guiCpuMs, later.guiCpuMs, frame.guiCpuMs - later.guiCpuMs, frame.ms, later.ms,
                    frame.ms - later.ms, HeapReturnCount() - returns);
    }
    Report("after the small closes");
    return 0;
}

// Where a right-click meets the object in a fitted view: the generated torus
// (major radius 40, tube 12.5) on its tube seen from above; the generated
// program off its dense middle (where the hits overflow the selection
// buffer), among its arcs.
QPointF PickPoint(const CVesk3DView& view, bool model)
{
    const double w = view.width();
    const double h = view.height();
    if (!model)
        return {w / 2 + 0.237 * w, h / 2 + 0.072 * h};
    const double diagonal = std::sqrt(2 * 105.0 * 105.0 + 25.0 * 25.0);
    double rate = std::min(w, h) / diagonal;
    if (rate > 1)
        rate = std::floor(rate);
    return {w / 2 + 40 * rate, h / 2};
}

int Picks(Session& session, int picks, const QString& file)
{
    const bool model = IsModel(file);
    session.Open({file});
    if (!session.Settle() || !session.Run(kElementPropertyId))
        return 1;
    auto* dialog = qobject_cast<CDialogPickReport*>(session.View().ElementPropertyDialog);
    auto* modes = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("c1153")) : nullptr;
    if (!modes)
        return 1;
    modes->setCurrentIndex(model ? kFaceMode : kLineMode);
    emit modes->activated(modes->currentIndex());
    if (!session.Settle())
        return 1;
    Report("before picks");
    const QPointF at = PickPoint(session.View(), model);
    int reported = 0;
    for (int pick = 1; pick <= picks; ++pick) {
        dialog->ResultText.clear();
        session.Click(Qt::RightButton, at);
        // Several candidates: the middle button takes the one shown.
        if (dialog->ResultText.isEmpty() && session.View().PickDecisionDialog &&
            session.View().PickDecisionDialog->isVisible())
            session.Click(Qt::MiddleButton, at);
        reported += dialog->ResultText.isEmpty() ? 0 : 1;
        if (!session.Settle())
            return 1;
        Report("pick " + std::to_string(pick));
    }
    // A pick of the element already picked takes it back (no report).
    std::printf("reports %d of %d picks\n", reported, picks);
    return 0;
}

int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s close ROUNDS FILE... | picks PICKS FILE | smallclose TIMES LARGE SMALL | "
                 "closes ORDER FILE[,FILE...]...\n",
                 program);
    return 2;
}

// The numbers of a comma-separated list ("3,1"); empty when one is not a
// number.
std::vector<int> Numbers(const char* list)
{
    std::vector<int> numbers;
    for (const QString& part : QString::fromLatin1(list).split(QLatin1Char(','))) {
        bool ok = false;
        numbers.push_back(part.toInt(&ok));
        if (!ok)
            return {};
    }
    return numbers;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
        return Usage(argv[0]);
    const std::string mode = argv[1];
    const int count = std::atoi(argv[2]);
    const std::vector<int> order = Numbers(argv[2]);
    if ((mode != "close" && mode != "picks" && mode != "smallclose" && mode != "closes") ||
        (mode == "closes" ? order.empty() : count < 1) || (mode == "picks" && argc != 4) ||
        (mode == "smallclose" && argc != 5))
        return Usage(argv[0]);
    // Fresh settings, as for a new user; the files are not command-line files.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    int appArgc = 1;
    CVesk3DApp app(appArgc, argv);
    std::vector<QStringList> groups;
    QStringList files;
    for (int i = 3; i < argc; ++i) {
        groups.emplace_back();
        for (const QString& file : QString::fromLocal8Bit(argv[i]).split(QLatin1Char(',')))
            groups.back() << QFileInfo(file).absoluteFilePath();
        files << groups.back();
    }
    if (!app.InitInstance())
        return 1;
    CVesk3DView* view = app.MainFrame()->GetActiveView();
    Session session(*view);
    while (!view->IsOpenGLReady())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!session.Settle())
        return 1;
    std::printf("%-24s %8s %8s %8s %8s %8s %8s\n", "step", "rss_MiB", "anon", "file", "heap", "heap_free",
                "mmapped");
    Report("before the first load");
    const int result = mode == "close"        ? CloseRounds(session, count, files)
                       : mode == "picks"      ? Picks(session, count, files.front())
                       : mode == "smallclose" ? SmallCloses(session, count, files[0], files[1])
                                              : ClosesInOrder(session, order, groups);
    app.MainFrame()->close();
    app.ExitInstance();
    return result;
}
