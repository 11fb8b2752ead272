// Test double of the project manager's asset lookups: the built-in answers plus registered resources.
#pragma once

#include "documents/resources/resource.h"
#include "engine/Engine.h"
#include "shell/ProjectAssets.h"

#include <map>
#include <memory>
#include <string>

namespace testsupport {

// Published for its lifetime; the previous instance comes back when it goes.
class FakeProjectAssets : public shell::BuiltInAssets {
public:
    explicit FakeProjectAssets(engine::Engine& engine)
        : BuiltInAssets(&engine.assets(), &engine.scene())
        , previous(instance)
    {
        instance = this;
    }
    ~FakeProjectAssets() override { instance = previous; }
    FakeProjectAssets(const FakeProjectAssets&) = delete;
    FakeProjectAssets& operator=(const FakeProjectAssets&) = delete;

    // The resource registry's entries by name.
    std::map<std::string, std::shared_ptr<networkLayer::resource>, std::less<>> resources;
    // Answers no canvas, as before the project manager is created.
    bool withoutCanvas { false };

    std::shared_ptr<networkLayer::resource> getSelectedResource(std::string_view name) override
    {
        auto it = resources.find(name);
        return it == resources.end() ? nullptr : it->second;
    }
    engine::SceneObject* Canvas() override { return withoutCanvas ? nullptr : BuiltInAssets::Canvas(); }

private:
    shell::ProjectAssets* previous;
};

} // namespace testsupport
