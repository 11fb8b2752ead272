// Base class of behaviour attached to a scene object, with the engine's lifecycle callbacks.
#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Trackable.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {

class Engine;
class RectTransform;
class Scene;
class SceneObject;
class Transform;

// Lifecycle, as the scene runs it:
// - awake, then onEnable, per component in pre-order of the tree and component order
//   within an object, once the tree that holds it is built (see Scene::BuildScope) and
//   its object is active in the hierarchy; an inactive object's components wait for its
//   first activation. awake runs once; onEnable whenever the component becomes enabled
//   on an object active in the hierarchy.
// - start runs once, at the start of the next frame (or before any event reaches the
//   component, whichever is first), before its first update, fixed tick or event.
// - update, lateUpdate and fixedUpdate run only while enabled and active, after start.
// - onDisable when it stops being enabled and active; onDestroy when it goes (only if it
//   was awoken); onApplicationQuit on every component at quit, before the scene goes.
// An exception that escapes a callback is logged and the frame goes on.
class Component : public Trackable {
public:
    Component() = default;
    ~Component() override;

    SceneObject* object() const { return owner; }
    Transform& transform() const;
    RectTransform* rectTransform() const;
    Scene& scene() const;
    // The engine running the scene; null for a scene without one.
    Engine* engine() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and through awake and onEnable.
    bool isActiveAndEnabled() const { return enableDelivered; }
    bool isDestroyPending() const { return destroyPending; }
    bool hasStarted() const { return started; }

    // Removes the component at the end of the frame; removeImmediate on the object does it now.
    void destroy();

    template <class T> T* getComponent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent(bool includeInactive = false) const;

    Handle<Component> handle() { return Handle<Component>(this); }

    // Routines owned by this component (see Routine.h); they end with it. Starting one
    // needs an engine and an active object; 0 means it did not start or already ended.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Redrawing and per-frame work (see Engine): requestFrames() in each update while
    // something this component shows is moving keeps frames coming at the display rate;
    // markForRedraw() for a change the engine's setters do not see. Both do nothing
    // while the component is in no scene with an engine.
    void requestFrames() const;
    void markForRedraw() const;

    // The class name used in log lines; defaults to the demangled C++ type.
    virtual std::string typeName() const;

    // The base versions of update, lateUpdate and fixedUpdate tell the scene that the type
    // has none of its own: after the first such call the component, and every component of
    // that type added later, is left out of that stage. An override therefore never calls
    // them.
    virtual void awake() { }
    virtual void onEnable() { }
    virtual void start() { }
    virtual void update() { withoutHook(updateHook); }
    virtual void lateUpdate() { withoutHook(lateUpdateHook); }
    virtual void fixedUpdate() { withoutHook(fixedUpdateHook); }
    virtual void onDisable() { }
    virtual void onDestroy() { }
    virtual void onApplicationQuit() { }
    // After the object's parent changed (setParent), on every component of the moved object.
    virtual void onParentChanged() { }
    // After the layout stage saw this object's rect change size.
    virtual void onRectTransformDimensionsChange() { }

protected:
    // For engine components that bind themselves to their object (RectTransform).
    virtual void onAttached() { }
    virtual void onDetached() { }

private:
    friend class Scene;
    friend class SceneObject;

    // The per-frame hooks, as bits of hooksWithout.
    static constexpr std::uint8_t fixedUpdateHook = 1;
    static constexpr std::uint8_t updateHook = 2;
    static constexpr std::uint8_t lateUpdateHook = 4;
    // Notes the hook as the base class's, for this component and for its type: components
    // of a type seen before start out knowing it.
    void withoutHook(std::uint8_t hook);
    static std::uint8_t typeHooksWithout(const std::type_info& type);

    SceneObject* owner { nullptr };
    // The hooks this component's type leaves to the base class (seen on their first call).
    std::uint8_t hooksWithout { 0 };
    bool enabled_ { true };
    bool awoken { false };
    bool enableDelivered { false };
    bool started { false };
    bool startQueued { false };
    bool destroyPending { false };
    bool destroyed { false };
};

} // namespace engine

#include "engine/SceneObject.h"

namespace engine {

template <class T> T* Component::getComponent() const
{
    return owner->getComponent<T>();
}

template <class T> T* Component::getComponentInChildren(bool includeInactive) const
{
    return owner->getComponentInChildren<T>(includeInactive);
}

template <class T> T* Component::getComponentInParent(bool includeInactive) const
{
    return owner->getComponentInParent<T>(includeInactive);
}

} // namespace engine
