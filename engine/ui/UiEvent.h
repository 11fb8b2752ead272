// The listener list behind every widget event (clicks, value changes, end of editing).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine::ui {

// Listeners run in the order they were added. A listener may add or remove listeners, or
// destroy the widget, while the event runs: invoke() works on a snapshot of the list and
// keeps it alive, and a listener removed during the call is skipped if it has not run yet.
template <typename... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id addListener(Listener listener)
    {
        auto entry = std::make_shared<Entry>(Entry { nextId++, std::move(listener), true });
        entries.push_back(entry);
        return entry->id;
    }

    void removeListener(Id id)
    {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if ((*it)->id == id) {
                (*it)->live = false;
                entries.erase(it);
                return;
            }
    }

    void removeAllListeners()
    {
        for (auto& e : entries)
            e->live = false;
        entries.clear();
    }

    std::size_t listenerCount() const { return entries.size(); }

    void invoke(Args... args) const
    {
        const auto snapshot = entries;
        for (const auto& e : snapshot)
            if (e->live)
                e->fn(args...);
    }

private:
    struct Entry {
        Id id;
        Listener fn;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    Id nextId = 1;
};

} // namespace engine::ui
