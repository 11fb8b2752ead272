// A fixed set of worker threads running queued work items.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Items run in queue order on whichever worker is free. An item that throws is logged.
// Destruction stops taking items, drops the ones not started and joins the workers, so
// an item must not wait for something only the main thread would give after quit.
class ThreadPool {
public:
    explicit ThreadPool(unsigned threads = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    void queue(std::function<void()> work);
    unsigned threadCount() const { return static_cast<unsigned>(workers.size()); }

private:
    void run();

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> items;
    bool stopping { false };
    std::vector<std::thread> workers;
};

} // namespace engine
