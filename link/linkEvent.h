// The handler list of one link event.
#pragma once

#include "link/WorkerException.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace networkLayer::TCPLayer {

// The handler list is an immutable value: subscribing and unsubscribing install a new list,
// and raising takes the current one and calls it with no lock held, so a handler removed
// during a raise may still be called by it. A short mutex guards only the pointer swap
// (the standard atomic shared_ptr is not understood by the thread sanitizer).
// Handlers are called synchronously, in subscription order, on the raising thread. A handler
// that throws is logged as a worker error and the next one is called: the raising thread is a
// link or pool thread, or a Dispose in the middle of its work, which must all go on.
template <class... Args> class linkEvent {
public:
    using handler = std::function<void(Args...)>;
    using handlerId = std::uint64_t;

    // Returns an id for unsubscribe; subscribing the same callable twice calls it twice.
    handlerId subscribe(handler h)
    {
        std::lock_guard guard(swapLock);
        const handlerId id = ++nextId;
        auto next = std::make_shared<list>(handlers ? *handlers : list {});
        next->push_back({ id, std::move(h) });
        handlers = std::move(next);
        return id;
    }

    // Unknown ids change nothing.
    void unsubscribe(handlerId id)
    {
        std::lock_guard guard(swapLock);
        if (!handlers)
            return;
        auto next = std::make_shared<list>();
        for (const auto& e : *handlers)
            if (e.id != id)
                next->push_back(e);
        if (next->size() != handlers->size())
            handlers = std::move(next);
    }

    void raise(Args... args) const
    {
        const auto current = snapshot();
        if (!current)
            return;
        for (const auto& e : *current)
            runLoggingThrows([&] { e.fn(args...); });
    }

    std::size_t handlerCount() const
    {
        const auto current = snapshot();
        return current ? current->size() : 0;
    }

private:
    struct entry {
        handlerId id;
        handler fn;
    };
    using list = std::vector<entry>;
    std::shared_ptr<const list> snapshot() const
    {
        std::lock_guard guard(swapLock);
        return handlers;
    }
    mutable std::mutex swapLock;
    std::shared_ptr<const list> handlers;
    handlerId nextId = 0;
};

} // namespace networkLayer::TCPLayer
