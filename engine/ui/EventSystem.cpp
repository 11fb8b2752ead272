// Hit testing through the canvases and selection through the engine's router.
#include "engine/ui/EventSystem.h"

#include "engine/Engine.h"

namespace engine::ui {

namespace {

// Makes the event system that last woke or was enabled the current one, and answers the engine's
// hit tests from the canvases of its scene. The first raycast result is the hit. Selection is read
// from and written to the engine's pointer router, so none is stored here.
engine::Handle<EventSystem>& currentHandle()
{
    static engine::Handle<EventSystem> h;
    return h;
}

} // namespace

EventSystem* EventSystem::current()
{
    return currentHandle().get();
}

void EventSystem::awake()
{
    currentHandle() = engine::Handle<EventSystem>(this);
}

void EventSystem::onEnable()
{
    currentHandle() = engine::Handle<EventSystem>(this);
    if (auto* e = engine())
        e->setHitTester(this);
}

void EventSystem::onDisable()
{
    // Another system may have registered itself since; only this system's own registration is
    // withdrawn.
    if (auto* e = engine(); e && e->hitTester() == this)
        e->setHitTester(nullptr);
}

void EventSystem::onDestroy()
{
    // Disabling leaves the current handle as it is; destruction clears it, unless another system
    // has taken over.
    if (currentHandle().get() == this)
        currentHandle().reset();
}

std::vector<RaycastResult> EventSystem::raycastAll(glm::vec2 p)
{
    return engine::ui::raycastAll(scene(), p);
}

engine::SceneObject* EventSystem::hitTest(glm::vec2 p)
{
    auto hits = raycastAll(p);
    return hits.empty() ? nullptr : hits.front().object;
}

engine::SceneObject* EventSystem::currentSelectedGameObject() const
{
    return engine() ? engine()->pointers().selected() : nullptr;
}

void EventSystem::setSelectedGameObject(engine::SceneObject* object)
{
    if (auto* e = engine())
        e->pointers().setSelected(object);
}

} // namespace engine::ui
