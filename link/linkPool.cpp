// One timer thread hands due callbacks to an Asio thread pool.
#include "link/linkPool.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <condition_variable>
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

struct state {
  // Never destroyed: link threads may still run while static destructors do.
  asio::thread_pool workers{4};
  std::mutex lock;
  std::condition_variable wake;
  std::multimap<clock::time_point, std::uint64_t> due;
  std::unordered_map<std::uint64_t, timerEntry> timers;
  std::uint64_t nextId = 0;
  bool threadStarted = false;

  void run() {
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
      if (it == timers.end()) continue;
      auto fn = it->second.fn;
      if (it->second.period.count() > 0) {
        auto next = when + it->second.period;
        const auto now = clock::now();
        if (next < now) next = now + it->second.period;
        due.emplace(next, id);
      } else {
        timers.erase(it);
      }
      asio::post(workers, std::move(fn));
    }
  }
};

state& S() {
  static state* s = new state;
  return *s;
}

} // namespace

void post(std::function<void()> work) { asio::post(S().workers, std::move(work)); }

std::uint64_t startTimer(std::chrono::milliseconds first, std::chrono::milliseconds period, std::function<void()> fn) {
  auto& s = S();
  std::lock_guard guard(s.lock);
  if (!s.threadStarted) {
    s.threadStarted = true;
    std::thread([&s] { s.run(); }).detach();
  }
  const auto id = ++s.nextId;
  s.timers.emplace(id, timerEntry{period, std::move(fn)});
  s.due.emplace(clock::now() + first, id);
  s.wake.notify_one();
  return id;
}

void cancelTimer(std::uint64_t id) {
  auto& s = S();
  std::lock_guard guard(s.lock);
  s.timers.erase(id);
  // The stale entry in `due` is skipped when it comes up.
}

} // namespace networkLayer::TCPLayer::pool
