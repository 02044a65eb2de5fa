#include "HeapReturn.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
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

// The background return: at most one thread at a time; `again` is a request
// made while it runs, which it serves before it ends.
class BackgroundReturn {
public:
    ~BackgroundReturn()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    void Start()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_running) {
            m_again = true;
            return;
        }
        if (m_thread.joinable())
            m_thread.join();  // ended already: it only has to be let go
        m_thread = std::thread([this] { Run(); });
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
            ReturnHeap();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!std::exchange(m_again, false)) {
                m_running = false;
                m_ended.notify_all();
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_running = false;  // a thread returns the heap (m_thread, until it ends)
    bool m_again = false;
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

void ReturnHeap() noexcept
{
    const auto start = std::chrono::steady_clock::now();
#if defined(__GLIBC__)
    // Unlike the automatic trim at the top of a heap, this also advises away
    // the free pages in the middle of every arena, those of other threads too.
    malloc_trim(0);
#endif
    const auto took = std::chrono::steady_clock::now() - start;
    g_lastReturnNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(took).count(),
                         std::memory_order_relaxed);
    g_lastReturnThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    g_returns.fetch_add(1, std::memory_order_release);
}

void ReturnHeapInBackground() noexcept
{
    try {
        Background().Start();
    } catch (const std::system_error&) {
        ReturnHeap();  // no thread to be had: the caller waits instead
    }
}

void WaitForHeapReturn() noexcept { Background().Wait(); }

bool IsHeapReturnRunning() noexcept { return Background().IsRunning(); }

unsigned HeapReturnCount() noexcept { return g_returns.load(std::memory_order_acquire); }

double LastHeapReturnSeconds() noexcept { return double(g_lastReturnNs.load(std::memory_order_relaxed)) / 1e9; }

std::thread::id LastHeapReturnThread() noexcept { return g_lastReturnThread.load(std::memory_order_relaxed); }
