// A static through which a subsystem installs the implementation of a seam for every thread.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

// Holds a shared implementation that any thread may read or replace. A reader keeps what it
// loaded alive for as long as it holds the pointer, so an implementation replaced meanwhile
// is never freed under a caller.
template <class T> class installedInstance {
public:
    std::shared_ptr<T> load() const
    {
        std::lock_guard lock(mutex);
        return implementation;
    }
    void install(std::shared_ptr<T> replacement)
    {
        std::shared_ptr<T> previous;
        {
            std::lock_guard lock(mutex);
            previous = std::exchange(implementation, std::move(replacement));
        }
        // `previous` is released here, outside the lock, in case its destructor installs.
    }

private:
    mutable std::mutex mutex;
    std::shared_ptr<T> implementation;
};
