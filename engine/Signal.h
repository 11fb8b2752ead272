// Typed multicast signals with connections that drop when either side goes away.
#pragma once

#include "engine/Trackable.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

namespace detail {

// What a connection needs to know of its signal without knowing the signal's type.
class SlotList {
public:
    virtual ~SlotList() = default;
    virtual void disconnect(std::uint64_t id) = 0;
    virtual bool contains(std::uint64_t id) const = 0;
};

} // namespace detail

// One link from a signal to a slot. A plain Connection only observes: the slot stays
// until disconnect() or until the signal is gone. Keep it in a ScopedConnection to drop
// the slot when the listener goes.
class Connection {
public:
    Connection() = default;
    Connection(std::weak_ptr<detail::SlotList> list, std::uint64_t id)
        : list(std::move(list))
        , id(id)
    { }

    void disconnect()
    {
        if (auto l = list.lock())
            l->disconnect(id);
        list.reset();
    }
    bool connected() const
    {
        auto l = list.lock();
        return l && l->contains(id);
    }

private:
    std::weak_ptr<detail::SlotList> list;
    std::uint64_t id { 0 };
};

// Disconnects on destruction or reassignment; movable, not copyable.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c)
        : connection(std::move(c))
    { }
    ScopedConnection(ScopedConnection&& other) noexcept
        : connection(std::exchange(other.connection, Connection()))
    { }
    ScopedConnection& operator=(ScopedConnection&& other) noexcept
    {
        if (this != &other) {
            connection.disconnect();
            connection = std::exchange(other.connection, Connection());
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection.disconnect(); }

    void disconnect() { connection.disconnect(); }
    bool connected() const { return connection.connected(); }
    Connection release() { return std::exchange(connection, Connection()); }

private:
    Connection connection;
};

// A slot connected during an emission is first called by the next emission; a slot
// disconnected during an emission is not called after that. A slot tied to a tracked
// owner (a component or scene object) is dropped once the owner is destroyed. Slots may
// be connected and disconnected from any thread; emit() calls the slots on its own
// thread, without holding the lock, so slots may touch the signal.
template <class... Args> class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection connect(Slot slot) { return list->add(std::move(slot), nullptr); }
    // Ties the slot to owner's lifetime as well as to the returned connection.
    Connection connect(const Trackable* owner, Slot slot)
    {
        return list->add(std::move(slot), owner ? owner->lifeToken() : nullptr);
    }

    void emit(Args... args) const
    {
        for (auto& entry : list->snapshot()) {
            if (!entry->live.load(std::memory_order_acquire))
                continue;
            if (entry->owner && !entry->owner->alive.load(std::memory_order_acquire)) {
                list->disconnect(entry->id);
                continue;
            }
            entry->slot(args...);
        }
    }
    void operator()(Args... args) const { emit(std::forward<Args>(args)...); }

    void disconnectAll() { list->clear(); }
    std::size_t slotCount() const { return list->size(); }

private:
    struct Entry {
        std::uint64_t id;
        Slot slot;
        std::shared_ptr<LifeToken> owner;
        std::atomic<bool> live { true };
    };

    class List final : public detail::SlotList {
    public:
        Connection add(Slot slot, std::shared_ptr<LifeToken> owner)
        {
            std::lock_guard lock(mutex);
            auto entry = std::make_shared<Entry>();
            entry->id = ++lastId;
            entry->slot = std::move(slot);
            entry->owner = std::move(owner);
            entries.push_back(entry);
            return Connection(self, entry->id);
        }
        void disconnect(std::uint64_t id) override
        {
            std::lock_guard lock(mutex);
            auto it = std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e->id == id; });
            if (it != entries.end()) {
                (*it)->live.store(false, std::memory_order_release);
                entries.erase(it);
            }
        }
        bool contains(std::uint64_t id) const override
        {
            std::lock_guard lock(mutex);
            return std::any_of(entries.begin(), entries.end(), [&](auto& e) { return e->id == id; });
        }
        std::vector<std::shared_ptr<Entry>> snapshot() const
        {
            std::lock_guard lock(mutex);
            return entries;
        }
        void clear()
        {
            std::lock_guard lock(mutex);
            for (auto& e : entries)
                e->live.store(false, std::memory_order_release);
            entries.clear();
        }
        std::size_t size() const
        {
            std::lock_guard lock(mutex);
            return entries.size();
        }

        std::weak_ptr<List> self;

    private:
        mutable std::mutex mutex;
        std::vector<std::shared_ptr<Entry>> entries;
        std::uint64_t lastId { 0 };
    };

    static std::shared_ptr<List> makeList()
    {
        auto l = std::make_shared<List>();
        l->self = l;
        return l;
    }

    std::shared_ptr<List> list { makeList() };
};

} // namespace engine
