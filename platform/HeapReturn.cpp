#include "HeapReturn.h"

#include "TakenHeapMemory.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

std::atomic<unsigned> g_returns{0};
std::atomic<std::int64_t> g_lastReturnNs{0};
std::atomic<std::int64_t> g_lastTakeNs{0};
std::atomic<std::thread::id> g_lastReturnThread{};
std::atomic<std::size_t> g_threshold{kHeapReturnThreshold};

// Requests since the last take, and the heap's use at the first of them.
struct Requests {
    std::mutex mutex;
    bool requested = false;
    std::size_t inUseAtFirst = 0;
};

Requests& PendingRequests()
{
    static Requests requests;
    return requests;
}

// How long the calling thread may take blocks for one return.
constexpr auto kMostTakingTime = std::chrono::milliseconds(20);

std::atomic<HeapReturnPause> g_pause{nullptr};

std::int64_t Nanoseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
}

// Gives the pages of `taken` back on this thread and counts the return.
void GiveBack(TakenHeapMemory& taken) noexcept
{
    const auto start = std::chrono::steady_clock::now();
    for (bool first = true;; first = false) {
        const TakenHeapMemory::Block block = taken.GiveBackNext();
        if (!block.data)
            break;
        if (HeapReturnPause pause = g_pause.load(); first && pause)
            pause(block.data, block.bytes);
    }
    const auto took = std::chrono::steady_clock::now() - start;
    g_lastReturnNs.store(Nanoseconds(took), std::memory_order_relaxed);
    g_lastReturnThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    g_returns.fetch_add(1, std::memory_order_release);
}

// Takes the free memory for a return on this thread, timed.
TakenHeapMemory Take() noexcept
{
    const auto start = std::chrono::steady_clock::now();
    TakenHeapMemory taken = TakenHeapMemory::Take(kMostTakingTime, kHeapKeptFree);
    g_lastTakeNs.store(Nanoseconds(std::chrono::steady_clock::now() - start), std::memory_order_relaxed);
    return taken;
}

// The background return: at most one thread at a time, which gives back the
// blocks of every return queued, in order, and ends when none is left.
class BackgroundReturn {
public:
    ~BackgroundReturn()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    // Queues `taken`, moved from only when a thread will give it back (else
    // std::system_error or std::bad_alloc).
    void Start(TakenHeapMemory& taken)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(taken));
        if (m_running)
            return;
        if (m_thread.joinable())
            m_thread.join();  // ended already: it only has to be let go
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            taken = std::move(m_queue.back());
            m_queue.pop_back();
            throw;
        }
        m_running = true;
    }

    void Wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_ended.wait(lock, [this] { return !m_running; });
    }

    bool IsRunning()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_running;
    }

private:
    void Run()
    {
        for (;;) {
            TakenHeapMemory taken;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (m_queue.empty()) {
                    m_running = false;
                    m_ended.notify_all();
                    return;
                }
                taken = std::move(m_queue.front());
                m_queue.pop_front();
            }
            GiveBack(taken);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_running = false;  // a thread gives back (m_thread, until it ends)
    std::deque<TakenHeapMemory> m_queue;  // returns not yet given back, oldest first
    std::thread m_thread;
};

BackgroundReturn& Background()
{
    static BackgroundReturn background;
    return background;
}

}  // namespace

void RequestHeapReturn() noexcept
{
    Requests& requests = PendingRequests();
    std::lock_guard<std::mutex> lock(requests.mutex);
    if (!requests.requested)
        requests.inUseAtFirst = MeasureHeap().inUse;
    requests.requested = true;
}

bool IsHeapReturnRequested() noexcept
{
    Requests& requests = PendingRequests();
    std::lock_guard<std::mutex> lock(requests.mutex);
    return requests.requested;
}

std::size_t TakeHeapReturnRequest() noexcept
{
    Requests& requests = PendingRequests();
    std::lock_guard<std::mutex> lock(requests.mutex);
    if (!std::exchange(requests.requested, false))
        return 0;
    const std::size_t now = MeasureHeap().inUse;
    return requests.inUseAtFirst > now ? requests.inUseAtFirst - now : 0;
}

HeapUse MeasureHeap() noexcept
{
    HeapUse use;
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    use.inUse = info.uordblks;
#endif
    return use;
}

std::size_t HeapReturnThreshold() noexcept { return g_threshold.load(std::memory_order_relaxed); }

void SetHeapReturnThreshold(std::size_t bytes) noexcept { g_threshold.store(bytes, std::memory_order_relaxed); }

void SetUpHeapForReturns() noexcept
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, int(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, int(2 * kLargestHeapBlock));
#endif
}

void ReturnHeap() noexcept
{
    TakenHeapMemory taken = Take();
    GiveBack(taken);
}

void ReturnHeapInBackground() noexcept
{
    TakenHeapMemory taken = Take();
    try {
        Background().Start(taken);
    } catch (const std::exception&) {
        GiveBack(taken);  // no thread to be had: the caller waits instead
    }
}

void WaitForHeapReturn() noexcept { Background().Wait(); }

bool IsHeapReturnRunning() noexcept { return Background().IsRunning(); }

unsigned HeapReturnCount() noexcept { return g_returns.load(std::memory_order_acquire); }

double LastHeapReturnSeconds() noexcept { return double(g_lastReturnNs.load(std::memory_order_relaxed)) / 1e9; }

double LastHeapTakeSeconds() noexcept { return double(g_lastTakeNs.load(std::memory_order_relaxed)) / 1e9; }

std::thread::id LastHeapReturnThread() noexcept { return g_lastReturnThread.load(std::memory_order_relaxed); }

void SetHeapReturnPause(HeapReturnPause pause) noexcept { g_pause.store(pause); }
