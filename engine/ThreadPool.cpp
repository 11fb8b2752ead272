// Worker loop of the thread pool.
#include "engine/ThreadPool.h"

#include "engine/ThreadExceptions.h"

#include <algorithm>
#include <exception>

namespace engine {

// Starts workers that take items from one shared deque in order and run them outside the mutex, so
// a long item blocks neither queue() nor the other workers. The mutex guards both the deque and
// the stopping flag, and the condition variable wakes sleepers when either changes.
ThreadPool::ThreadPool(unsigned threads)
{
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then gives 2
    // workers.
    if (threads == 0)
        threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    for (unsigned i = 0; i < threads; ++i)
        workers.emplace_back([this] { run(); });
}

ThreadPool::~ThreadPool()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
        items.clear();
    }
    wake.notify_all();
    for (auto& t : workers)
        t.join();
}

void ThreadPool::queue(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex);
        if (stopping)
            return;
        items.push_back(std::move(work));
    }
    wake.notify_one();
}

void ThreadPool::run()
{
    while (true) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [&] { return stopping || !items.empty(); });
            if (stopping)
                return;
            work = std::move(items.front());
            items.pop_front();
        }
        runCatchingAll("Exception in a work item: ", work);
    }
}

} // namespace engine
