// Component accessors and the enable switch; the scene runs the callbacks.
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace engine {

Component::~Component() = default;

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
    enabled_ = value;
    if (owner)
        owner->scene().componentEnabledChanged(*this);
}

void Component::destroy()
{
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
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

} // namespace engine
