// Component accessors and the enable switch; the scene runs the callbacks.
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <unordered_map>

namespace engine {

// Passes a component's requests on to its owner's scene and engine, and keeps one table, shared by
// all scenes, of the per-frame hooks each type leaves to the base class. Plain accessors need an
// owner; the redraw, enable and destroy calls check for one first. Flags change here, while the
// scene is told of the change or queues the removal.
Component::~Component() = default;

namespace {

// What each type is known to leave to the base class. Scenes may live on several threads.
struct TypeHooks {
    std::mutex mutex;
    std::unordered_map<const std::type_info*, std::uint8_t> without;
};

TypeHooks& typeHooks()
{
    static TypeHooks hooks;
    return hooks;
}

} // namespace

// The base hooks call this on a complete object, so typeid gives its most derived type and one
// instance's call settles the hook for that type. The lock covers only the shared table.
void Component::withoutHook(std::uint8_t hook)
{
    hooksWithout |= hook;
    auto& hooks = typeHooks();
    std::lock_guard lock(hooks.mutex);
    hooks.without[&typeid(*this)] |= hook;
}

std::uint8_t Component::typeHooksWithout(const std::type_info& type)
{
    auto& hooks = typeHooks();
    std::lock_guard lock(hooks.mutex);
    auto it = hooks.without.find(&type);
    // An unseen type gives 0; one lacking update and lateUpdate gives 2 | 4 = 6.
    return it == hooks.without.end() ? 0 : it->second;
}

Transform& Component::transform() const
{
    return owner->transform();
}

RectTransform* Component::rectTransform() const
{
    return owner->rectTransform();
}

Scene& Component::scene() const
{
    return owner->scene();
}

Engine* Component::engine() const
{
    return owner->scene().engine();
}

void Component::requestFrames() const
{
    // The owner is tested first because engine() would dereference it.
    if (Engine* e = owner ? owner->scene().engine() : nullptr)
        e->requestFrames();
}

void Component::markForRedraw() const
{
    if (owner)
        owner->scene().markForRedraw();
}

const std::string& Component::name() const
{
    return owner->name();
}

void Component::setEnabled(bool value)
{
    if (enabled_ == value)
        return;
    // Set before the scene is told, so the scene sees the new value.
    enabled_ = value;
    if (owner)
        owner->scene().componentEnabledChanged(*this);
}

void Component::destroy()
{
    // Repeated calls queue the component only once.
    if (destroyPending || destroyed || !owner)
        return;
    destroyPending = true;
    owner->scene().queueDestroy(*this);
}

RoutineId Component::startRoutine(Routine routine)
{
    Engine* e = engine();
    if (!e) {
        logError("startRoutine: " + typeName() + " is in a scene without an engine");
        return 0;
    }
    if (!owner->activeInHierarchy()) {
        logWarning("startRoutine: \"" + owner->name() + "\" is inactive; the routine does not start");
        return 0;
    }
    return e->routines().start(this, std::move(routine));
}

void Component::stopRoutine(RoutineId id)
{
    if (Engine* e = engine())
        e->routines().stop(id);
}

void Component::stopAllRoutines()
{
    if (Engine* e = engine())
        e->routines().stopAll(this);
}

std::string Component::typeName() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free; if it fails, the mangled
    // name is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace engine
