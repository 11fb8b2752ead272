// The app's seams, installed in the order the scene's assembly needs them and taken out again at quit.
#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "link/installedInstance.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {
class Scene;
}

namespace app {

// One instance, on "SeamWiringGO", the first root of the app's scene. buildAppScene runs
// its three steps in order, each once the components it connects stand; SeamWiring.cpp
// lists every seam of the app in that order, those the components install themselves
// included. The wiring owns every adapter it makes. At quit, before any component's
// onApplicationQuit or onDestroy, it takes out what it installed in reverse order, each
// slot only while it still holds the wiring's own implementation; its own destruction does
// the same for a scene that goes without a quit. Main thread only.
class SeamWiring : public engine::Component {
public:
    // Made inside the scene's first build, before the managers, so that it is first at quit.
    static SeamWiring* create(engine::Scene& scene);

    // Once the managers' build stands: the warning box, the edit-mode flags and the
    // server's commands, which the game and project windows read as they are made, and
    // the picker that the action editors and new controls ask their questions in.
    void wireServices(engine::Scene& scene);
    // Once the game and project windows stand: the project manager's media and windows,
    // the shell's way to the project manager, the resource pickers and the server's warnings.
    void wireProjectManager(engine::Scene& scene);
    // Once the device settings and the edit menu stand: the settings seams, the project
    // manager's calls into the shell, the screens' defaults and the top bar.
    void wireSettings(engine::Scene& scene);

    // Installs `implementation` in `slot` until quit.
    template <class T>
    void install(installedInstance<T>& slot, std::type_identity_t<std::shared_ptr<T>> implementation)
    {
        slot.install(implementation);
        undo.push_back([&slot, weak = std::weak_ptr<T>(implementation)] {
            if (slot.load() == weak.lock())
                slot.install(nullptr);
        });
    }
    // Sets a static pointer seam until quit.
    template <class T, class U> void assign(T*& slot, std::shared_ptr<U> implementation)
    {
        T* mine = implementation.get();
        slot = mine;
        owned.push_back(std::move(implementation));
        undo.push_back([&slot, mine] {
            if (slot == mine)
                slot = nullptr;
        });
    }
    // Sets a pointer field of `owner` until quit; an owner already gone is left alone.
    template <class T, class U>
    void assign(engine::Component& owner, T*& field, std::shared_ptr<U> implementation)
    {
        T* mine = implementation.get();
        field = mine;
        owned.push_back(std::move(implementation));
        undo.push_back([alive = engine::Handle<engine::Component>(&owner), &field, mine] {
            if (alive && field == mine)
                field = nullptr;
        });
    }
    // Runs `takeOut` at quit, in reverse order with the other steps.
    void atQuit(std::function<void()> takeOut) { undo.push_back(std::move(takeOut)); }
    // Keeps `adapter` alive as long as the wiring.
    void own(std::shared_ptr<void> adapter) { owned.push_back(std::move(adapter)); }

    void onApplicationQuit() override;
    void onDestroy() override;

private:
    void uninstallAll();

    std::vector<std::function<void()>> undo;
    std::vector<std::shared_ptr<void>> owned;
};

} // namespace app
