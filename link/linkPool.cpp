// One timer thread hands due callbacks to a small pool of worker threads.
#include "link/linkPool.h"

#include "link/WorkerException.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace networkLayer::TCPLayer::pool {

namespace {

using clock = std::chrono::steady_clock;

struct timerEntry {
    clock::duration period;
    std::function<void()> fn;
};

// Worker threads that run posted work in order of posting.
class workerPool {
public:
    explicit workerPool(int threads)
    {
        for (int i = 0; i < threads; ++i)
            std::thread([this] { run(); }).detach();
    }
    void post(std::function<void()> work)
    {
        {
            std::lock_guard guard(lock);
            queue.push_back(std::move(work));
        }
        wake.notify_one();
    }

private:
    void run()
    {
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock guard(lock);
                wake.wait(guard, [&] { return !queue.empty(); });
                work = std::move(queue.front());
                queue.pop_front();
            }
            // Event raises and timer callbacks run here; one that throws must not end the process
            // or this worker.
            runLoggingThrows(work);
            work = nullptr;
        }
    }
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> queue;
};

struct state {
    // Never destroyed: link threads may still run while static destructors do.
    workerPool workers { 4 };
    std::mutex lock;
    std::condition_variable wake;
    std::multimap<clock::time_point, std::uint64_t> due;
    std::unordered_map<std::uint64_t, timerEntry> timers;
    std::uint64_t nextId = 0;
    bool threadStarted = false;

    void run()
    {
        std::unique_lock guard(lock);
        for (;;) {
            if (due.empty()) {
                wake.wait(guard);
                continue;
            }
            auto first = due.begin();
            if (clock::now() < first->first) {
                wake.wait_until(guard, first->first);
                continue;
            }
            const auto when = first->first;
            const auto id = first->second;
            due.erase(first);
            auto it = timers.find(id);
            if (it == timers.end())
                continue;
            auto fn = it->second.fn;
            if (it->second.period.count() > 0) {
                auto next = when + it->second.period;
                const auto now = clock::now();
                if (next < now)
                    next = now + it->second.period;
                due.emplace(next, id);
            } else {
                timers.erase(it);
            }
            workers.post(std::move(fn));
        }
    }
};

state& S()
{
    static state* s = new state;
    return *s;
}

} // namespace

void post(std::function<void()> work)
{
    S().workers.post(std::move(work));
}

std::uint64_t startTimer(
    std::chrono::milliseconds first, std::chrono::milliseconds period, std::function<void()> fn)
{
    auto& s = S();
    std::lock_guard guard(s.lock);
    if (!s.threadStarted) {
        s.threadStarted = true;
        std::thread([&s] { s.run(); }).detach();
    }
    const auto id = ++s.nextId;
    s.timers.emplace(id, timerEntry { period, std::move(fn) });
    s.due.emplace(clock::now() + first, id);
    s.wake.notify_one();
    return id;
}

void cancelTimer(std::uint64_t id)
{
    auto& s = S();
    std::lock_guard guard(s.lock);
    s.timers.erase(id);
    // The stale entry in `due` is skipped when it comes up.
}

std::size_t timerCount()
{
    auto& s = S();
    std::lock_guard guard(s.lock);
    return s.timers.size();
}

} // namespace networkLayer::TCPLayer::pool
