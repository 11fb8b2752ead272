// What the server commands need of the resource registry; the project manager implements it.
#pragma once

#include "link/installedInstance.h"

#include <memory>
#include <vector>

namespace networkLayer {

class resource;

// Installed by the project manager; tests install a double.
class IResourceRegistry {
public:
    virtual ~IResourceRegistry() = default;

    // Any thread (the dispatcher calls it on its decode thread): replaces every registered
    // resource by `list`, possibly empty; the decoding continues on the main thread.
    virtual void clearAndAppendResources(std::vector<std::shared_ptr<resource>> list) = 0;
    // Main thread: drops every registered resource (a new server or the demo); the built-in
    // sprites are registered again under their own names.
    virtual void clearAllResources() { }

    static inline installedInstance<IResourceRegistry> instance;
};

} // namespace networkLayer
