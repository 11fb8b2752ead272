// The loaded project as the threads outside the scene see it: whether one is, and its names.
#pragma once

#include "documents/template_.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace project {

// The server commands read and rename the loaded project from their decode thread; every
// read or write of the record's name and gameName goes through here, under one lock.
struct loadedProjectNames {
    mutable std::mutex lock;
    std::shared_ptr<networkLayer::template_> loaded;

    bool isLoaded() const
    {
        std::lock_guard guard(lock);
        return loaded != nullptr;
    }
    std::optional<std::string> name() const
    {
        std::lock_guard guard(lock);
        return loaded ? loaded->name : std::nullopt;
    }
    std::optional<std::string> gameName() const
    {
        std::lock_guard guard(lock);
        return loaded ? loaded->gameName : std::nullopt;
    }
    // False when no project is loaded.
    bool setName(std::optional<std::string> value)
    {
        std::lock_guard guard(lock);
        if (!loaded)
            return false;
        loaded->name = std::move(value);
        return true;
    }
    bool setGameName(std::optional<std::string> value)
    {
        std::lock_guard guard(lock);
        if (!loaded)
            return false;
        loaded->gameName = std::move(value);
        return true;
    }
};

} // namespace project
