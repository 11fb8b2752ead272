// A lock-free list of handlers for one link event.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace networkLayer::TCPLayer {

// Subscribing and unsubscribing install a new immutable handler list by compare-and-swap;
// raising reads the list once, so a handler removed during a raise may still be called by it.
// Handlers are called synchronously, in subscription order, on the raising thread.
template <class... Args>
class linkEvent {
public:
  using handler = std::function<void(Args...)>;
  using handlerId = std::uint64_t;

  // Returns an id for unsubscribe; subscribing the same callable twice calls it twice.
  handlerId subscribe(handler h) {
    const handlerId id = nextId.fetch_add(1) + 1;
    auto current = handlers.load();
    for (;;) {
      auto next = std::make_shared<list>(current ? *current : list{});
      next->push_back({id, std::move(h)});
      if (handlers.compare_exchange_weak(current, std::shared_ptr<const list>(next))) return id;
      h = std::move(next->back().fn);
    }
  }

  // Unknown ids change nothing.
  void unsubscribe(handlerId id) {
    auto current = handlers.load();
    for (;;) {
      if (!current) return;
      auto next = std::make_shared<list>();
      for (const auto& e : *current)
        if (e.id != id) next->push_back(e);
      if (next->size() == current->size()) return;
      if (handlers.compare_exchange_weak(current, std::shared_ptr<const list>(next))) return;
    }
  }

  void raise(Args... args) const {
    auto current = handlers.load();
    if (!current) return;
    for (const auto& e : *current) e.fn(args...);
  }

  std::size_t handlerCount() const {
    auto current = handlers.load();
    return current ? current->size() : 0;
  }

private:
  struct entry {
    handlerId id;
    handler fn;
  };
  using list = std::vector<entry>;
  std::atomic<std::shared_ptr<const list>> handlers;
  std::atomic<handlerId> nextId{0};
};

} // namespace networkLayer::TCPLayer
