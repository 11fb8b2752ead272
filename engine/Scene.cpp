// Lifecycle delivery: build scopes, activation cascades, start queue, stages, destroys.
#include "engine/Scene.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>

namespace engine {

// Gives each stage the hook bit by which the collecting walks match it against a component's
// hooksWithout.
Scene::Scene(Engine* engine)
    : engine_(engine)
{
    fixedStage.hook = Component::fixedUpdateHook;
    updateStage.hook = Component::updateHook;
    lateStage.hook = Component::lateUpdateHook;
}

Scene::~Scene()
{
    // Done in the destructor's body, while the members still exist, because the onDisable and
    // onDestroy calls it makes may use the scene.
    clear();
}

std::unique_ptr<SceneObject> Scene::makeObject(std::string name)
{
    return std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
}

SceneObject* Scene::createObject(std::string name, SceneObject* parent)
{
    auto object = makeObject(std::move(name));
    SceneObject* raw = object.get();
    adopt(std::move(object), parent, -1);
    // adopt sets the hierarchy state but wakes nothing. Queued here, the object is settled when
    // the outermost build scope closes.
    if (building())
        builtPending.emplace_back(raw);
    return raw;
}

SceneObject* Scene::createUiObject(std::string name, SceneObject* parent)
{
    // Settling waits until the object has its RectTransform. If no outer scope is open, it happens
    // as this function returns.
    BuildScope scope(*this);
    auto* object = createObject(std::move(name), parent);
    object->addComponent<RectTransform>();
    return object;
}

SceneObject* Scene::rootObject(int index) const
{
    if (index < 0 || index >= rootCount())
        return nullptr;
    return roots[static_cast<std::size_t>(index)].get();
}

std::vector<SceneObject*> Scene::rootObjects() const
{
    std::vector<SceneObject*> out;
    for (auto& r : roots)
        out.push_back(r.get());
    return out;
}

// The list that owns the object: its parent's children, or the roots when it has no parent.
std::vector<std::unique_ptr<SceneObject>>& Scene::siblingsOf(SceneObject& object)
{
    return object.parent_ ? object.parent_->children_ : roots;
}

void Scene::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent, int index)
{
    // A new object, or one moved to another parent, changes what is drawn and in what order.
    markForRedraw();
    structureChanged();
    geometryChanged();
    SceneObject* raw = object.get();
    raw->parent_ = parent;
    // Made under an object that is going (from its onDisable or onDestroy): it goes too,
    // and wakes to nothing in the meantime.
    if (parent && parent->destroying_)
        raw->destroying_ = true;
    auto& list = parent ? parent->children_ : roots;
    // A negative index or one past the end appends. In a list of three, index 1 inserts before the
    // second object, while 5 goes to the back.
    if (index < 0 || index > static_cast<int>(list.size()))
        list.push_back(std::move(object));
    else
        list.insert(list.begin() + index, std::move(object));
    // Refreshes the flags of the whole subtree, since the new parent may differ in activity. No
    // callback is delivered here; settle and disableSubtree do that.
    refreshHierarchyState(*raw, parent ? parent->activeInHierarchy_ : true);
}

std::unique_ptr<SceneObject> Scene::detach(SceneObject& object)
{
    auto& list = siblingsOf(object);
    // From the end: objects are most often moved away just after being added or while a
    // parent is emptied from its last child, and both then cost no search and no shifting.
    auto found = std::find_if(list.rbegin(), list.rend(), [&](auto& p) { return p.get() == &object; });
    if (found == list.rend())
        return nullptr;
    // A reverse iterator's base lies one past its element, so stepping on first gives the forward
    // iterator to the object found.
    auto it = std::next(found).base();
    auto owned = std::move(*it);
    list.erase(it);
    structureChanged();
    geometryChanged();
    owned->parent_ = nullptr;
    return owned;
}

// An inactive parent makes everything below it inactive, whatever their own activeSelf_ says. That
// flag is kept, so reactivating the parent brings back the earlier state.
void Scene::refreshHierarchyState(SceneObject& root, bool parentActive)
{
    root.activeInHierarchy_ = parentActive && root.activeSelf_;
    for (auto& c : root.children_)
        refreshHierarchyState(*c, root.activeInHierarchy_);
}

Scene::BuildScope::BuildScope(Scene& scene)
    : scene(scene)
{
    ++scene.buildDepth;
}

Scene::BuildScope::~BuildScope()
{
    // Scopes nest, and the outermost one does the settling. The depth is zero by then; otherwise
    // settle would put the objects back in the queue and the loop below would not end.
    if (--scene.buildDepth > 0)
        return;
    // Settling can build more (an awake that instantiates a template); keep going until
    // nothing new is pending.
    while (!scene.builtPending.empty()) {
        // Taken out as a batch because callbacks can append to builtPending while the loop runs.
        // Handles of objects destroyed in the meantime read null and are skipped.
        auto pending = std::move(scene.builtPending);
        scene.builtPending.clear();
        for (auto& h : pending)
            if (auto* o = h.get())
                scene.settle(*o);
    }
}

// With a component of type Door on an object Gate, a throw in update logs: Exception in update of
// Door on "Gate": followed by the message. A null component is named as engine.
void Scene::reportException(const Component* component, const char* callback, const char* what)
{
    std::string where = component ? component->typeName() : std::string("engine");
    if (component && component->object())
        where += " on \"" + component->object()->name() + "\"";
    logError("Exception in " + std::string(callback) + " of " + where + ": " + what);
}

// The dynamic type is taken before the call, since typeid needs a living object. The type_info
// itself outlives the component, so report can still name it afterwards.
Scene::CallSite::CallSite(const Component* component)
    : component(component)
    , type(component ? &typeid(*component) : nullptr)
{ }

void Scene::CallSite::report(const char* callback, const char* what) const
{
    // A missing type means the site was made without a component, which reportException handles.
    // The code further down is for a component that was there and is gone.
    if (auto* live = component.get(); live || !type) {
        reportException(live, callback, what);
        return;
    }
    // Gone during the call: its object (and the name) may have gone with it.
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is logged instead.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), std::free);
    std::string typeName = status == 0 && demangled ? demangled.get() : type->name();
    logError("Exception in " + std::string(callback) + " of " + typeName
        + " (destroyed during the call): " + what);
}

void Scene::markForRedraw() const
{
    if (engine_)
        engine_->markForRedraw();
}

// Wakes the component at once, or leaves that to the end of the build scope, so that components
// added together all exist before the first awake among them.
void Scene::componentAdded(Component& component)
{
    markForRedraw();
    component.hooksWithout = Component::typeHooksWithout(typeid(component));
    if (building()) {
        Handle<SceneObject> owner(component.owner);
        // Comparing with the last entry is enough to spare duplicates when several components go
        // onto one object in a row. Other duplicates cost a second walk but no second callback.
        if (builtPending.empty() || !(builtPending.back() == owner))
            builtPending.push_back(owner);
        return;
    }
    settleComponent(component);
}

void Scene::activeChanged(SceneObject& object)
{
    markForRedraw();
    // A rect that reappears may come back at another size.
    rectsVersion = 0;
    bool parentActive = object.parent_ ? object.parent_->activeInHierarchy_ : true;
    // The flags of the whole subtree must be right before either branch, since settle and
    // disableSubtree both decide by activeInHierarchy_.
    refreshHierarchyState(object, parentActive);
    if (object.activeInHierarchy_) {
        if (building())
            builtPending.emplace_back(&object);
        else
            settle(object);
    } else {
        disableSubtree(object);
    }
}

void Scene::componentEnabledChanged(Component& component)
{
    markForRedraw();
    // Enabling waits for the end of a build scope, but disabling is delivered at once even inside
    // one. onDisable goes out only if onEnable did before, so the two stay paired.
    if (component.enabled_ && building())
        builtPending.emplace_back(component.owner);
    else if (component.enabled_)
        settleComponent(component);
    else if (component.enableDelivered)
        disableComponent(component);
}

// Wakes the components of an object, then its children, so a parent's awake and onEnable come
// before those of its children. Inside a build scope the object is queued instead.
void Scene::settle(SceneObject& root)
{
    if (building()) {
        builtPending.emplace_back(&root);
        return;
    }
    if (!root.activeInHierarchy_)
        return;
    // A callback may remove or add components of this object, or move its children; walk
    // copies so nothing is skipped. Components added meanwhile were settled as they came.
    Handle<SceneObject> self(&root);
    {
        ScratchSpan<Component> comps(componentScratch, root.components_);
        // Handles are read by index because nested calls to settle put their own spans into the
        // same scratch list. Once self is empty, root is gone and must not be read.
        for (std::size_t i = comps.begin; i < comps.end; ++i)
            if (auto* c = componentScratch[i].get(); self && c && c->owner == &root)
                settleComponent(*c);
    }
    if (!self)
        return;
    // A child moved elsewhere meanwhile is still woken here: no other walk may reach it.
    // Settling is idempotent, so one moved into a part already walked comes to no harm.
    ScratchSpan<SceneObject> kids(objectScratch, root.children_);
    for (std::size_t i = kids.begin; i < kids.end; ++i)
        if (auto* child = objectScratch[i].get())
            settle(*child);
}

void Scene::settleComponent(Component& component)
{
    // A component on an inactive object is not awoken yet; activating the object brings it back
    // here through settle.
    if (building() || component.destroyed || component.owner->destroying_
        || !component.owner->activeInHierarchy_)
        return;
    Handle<Component> self(&component);
    if (!component.awoken) {
        // Set before the call, so that an awake which leads back here, say by toggling its own
        // object, does not get a second awake.
        component.awoken = true;
        guarded(&component, "awake", [&] { component.awake(); });
        if (!self)
            return;
    }
    // Tested after awake because awake may have disabled the component or deactivated its object.
    // A disabled component is thus awoken but gets no onEnable.
    if (component.enabled_ && !component.enableDelivered && component.owner->activeInHierarchy_
        && !component.destroyed) {
        // Set before onEnable, so that a component which disables itself in there still gets its
        // onDisable.
        component.enableDelivered = true;
        structureChanged();
        queueStart(component);
        guarded(&component, "onEnable", [&] { component.onEnable(); });
    }
}

void Scene::disableSubtree(SceneObject& root)
{
    Handle<SceneObject> self(&root);
    {
        ScratchSpan<Component> comps(componentScratch, root.components_);
        for (std::size_t i = comps.begin; i < comps.end; ++i) {
            // An onDisable can destroy the object or the components still to come, so both are
            // checked at each step. It can also reactivate the object, which is why the flag is
            // read again below.
            auto* live = componentScratch[i].get();
            if (!self || !live || live->owner != &root)
                continue;
            auto& c = *live;
            // Not tied to enableDelivered: a disabled component may still have routines, and they
            // end when its object leaves the active hierarchy.
            if (engine_ && !root.activeInHierarchy_)
                engine_->routines().stopAll(&c);
            if (c.enableDelivered && !root.activeInHierarchy_)
                disableComponent(c);
        }
    }
    if (!self)
        return;
    ScratchSpan<SceneObject> kids(objectScratch, root.children_);
    // A child that a callback has made active again in the meantime is left alone.
    for (std::size_t i = kids.begin; i < kids.end; ++i)
        if (auto* child = objectScratch[i].get(); child && !child->activeInHierarchy_)
            disableSubtree(*child);
}

void Scene::disableComponent(Component& component)
{
    // Cleared first, so that a callback which disables the component again does not get a second
    // onDisable.
    component.enableDelivered = false;
    structureChanged();
    guarded(&component, "onDisable", [&] { component.onDisable(); });
}

void Scene::queueStart(Component& component)
{
    // startQueued keeps a component that is disabled and enabled again before runStarts from being
    // queued twice; started keeps start to once in its life.
    if (component.started || component.startQueued)
        return;
    component.startQueued = true;
    startQueue.emplace_back(&component);
}

// Delivers an overdue start before an event reaches the component. Its entry may stay in
// startQueue, where runStarts passes over it because started is set.
bool Scene::prepareForEvent(Component& component)
{
    if (!component.enableDelivered)
        return false;
    if (!component.started) {
        Handle<Component> self(&component);
        component.started = true;
        structureChanged();
        guarded(&component, "start", [&] { component.start(); });
        if (!self)
            return false;
    }
    // Read again, since start may have disabled the component; the caller must then drop the
    // event.
    return component.enableDelivered;
}

void Scene::runStarts()
{
    // The size is read on each round because a start may enable further components, which join the
    // queue and start in this same pass. The handle is copied since such growth can move the list.
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Handle<Component> h = startQueue[i];
        auto* c = h.get();
        if (!c)
            continue;
        // Cleared even when the start is skipped: a component disabled while waiting must be able
        // to queue again at its next onEnable.
        c->startQueued = false;
        if (c->started || !c->enableDelivered)
            continue;
        c->started = true;
        structureChanged();
        guarded(c, "start", [&] { c->start(); });
    }
    startQueue.clear();
}

// Refills the lists of the stages not now running in one walk. A running stage has its list moved
// out and puts it back at the end, so it is left alone, and its old version makes it collect again
// later.
void Scene::collectStages()
{
    StageList* const stages[] = { &fixedStage, &updateStage, &lateStage };
    std::uint8_t open = 0;
    for (auto* stage : stages)
        if (!stage->running) {
            stage->items.clear();
            stage->version = structureVersion;
            open |= stage->hook;
        }
    forEachObject([&](SceneObject& o) {
        for (auto& c : o.components_) {
            if (!c->enableDelivered || !c->started)
                continue;
            // Keeps the open stages that the component is not known to lack. If the hooks were 1,
            // 2 and 4, open 7 and hooksWithout 5 would leave 2, so it joins the second list alone.
            const std::uint8_t wanted = open & static_cast<std::uint8_t>(~c->hooksWithout);
            for (auto* stage : stages)
                if (wanted & stage->hook)
                    stage->items.emplace_back(c.get());
        }
    });
}

// Serves a stage started from inside itself: same tests as collectStages, but for one hook and
// into the caller's list.
void Scene::collectStage(std::uint8_t hook, std::vector<Handle<Component>>& out) const
{
    out.clear();
    forEachObject([&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->enableDelivered && c->started && !(c->hooksWithout & hook))
                out.emplace_back(c.get());
    });
}

// Depth first, parents before children and siblings in order: roots A and B, with A1 and A2 under
// A, come as A, A1, A2, B. The stack holds raw pointers, so visit must not destroy or move
// objects; callers that run callbacks collect handles first.
void Scene::forEachObject(const std::function<void(SceneObject&)>& visit) const
{
    std::vector<SceneObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        visit(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
}

SceneObject* Scene::findFirst(const std::function<bool(const SceneObject&)>& match) const
{
    // The walk of forEachObject, stopping at the first match: a lookup near the top of a
    // large scene costs what lies before it, not the whole scene.
    std::vector<SceneObject*> stack;
    // Pushed from last to first, because the stack hands back what was pushed last; the first root
    // is then tried first.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        if (match(*o))
            return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

template <class Call> void Scene::runStage(StageList& stage, const char* name, Call call)
{
    // A stage started from inside itself gathers its own list.
    std::vector<Handle<Component>> own;
    const bool nested = stage.running;
    if (nested)
        collectStage(stage.hook, own);
    else if (stage.version != structureVersion)
        collectStages();
    // Moved out so that callbacks cannot change the list being walked. Components started during
    // the run join at the next collection, since the start has changed structureVersion.
    auto list = nested ? std::move(own) : std::move(stage.items);
    stage.running = true;
    bool dropped = false;
    for (auto& h : list)
        if (auto* c = h.get(); c && c->isActiveAndEnabled()) {
            guarded(c, name, [&] { call(*c); });
            // The call may have destroyed it.
            if (auto* live = h.get(); live && (live->hooksWithout & stage.hook))
                dropped = true;
        }
    // The running flag and the stored items belong to the outer run, which is still walking its
    // list.
    if (nested)
        return;
    stage.running = false;
    // A component whose hooksWithout gained this stage's bit during the call leaves the list, so
    // later runs do not call it for nothing. Dead handles may stay until the next collection; the
    // loop skips them.
    if (dropped)
        std::erase_if(list, [&](const Handle<Component>& h) {
            auto* c = h.get();
            return c && (c->hooksWithout & stage.hook);
        });
    stage.items = std::move(list);
}

void Scene::runFixedUpdate()
{
    runStage(fixedStage, "fixedUpdate", [](Component& c) { c.fixedUpdate(); });
}

void Scene::runUpdate()
{
    runStage(updateStage, "update", [](Component& c) { c.update(); });
}

void Scene::runLateUpdate()
{
    runStage(lateStage, "lateUpdate", [](Component& c) { c.lateUpdate(); });
}

void Scene::runRectChanges()
{
    // A rect's size moves only with the geometry, and one that reappears or is new comes
    // with a structure change: with neither since the last walk, no size differs.
    if (rectsVersion == geometryVersion_ && rectsStructureVersion == structureVersion)
        return;
    // Noted before the walk, so a change made by one of the callbacks below differs from these
    // numbers and brings another walk at the next call.
    rectsVersion = geometryVersion_;
    rectsStructureVersion = structureVersion;
    std::vector<Handle<SceneObject>> changed;
    forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy_)
            return;
        // Changes are gathered during the walk and delivered after it, because the handlers may
        // rebuild the tree that the walk holds raw pointers into.
        if (auto* rt = o.rectTransform(); rt && rt->takeSizeChange())
            changed.emplace_back(&o);
    });
    for (auto& h : changed) {
        auto* o = h.get();
        if (!o)
            continue;
        std::vector<Handle<Component>> comps;
        for (auto& c : o->components_)
            comps.emplace_back(c.get());
        // A component that has not started yet gets its start first, and a disabled one gets
        // nothing.
        for (auto& ch : comps)
            if (auto* c = ch.get(); c && prepareForEvent(*c))
                guarded(c, "onRectTransformDimensionsChange", [&] { c->onRectTransformDimensionsChange(); });
        // The signal follows the component callbacks, and the object is looked up anew because one
        // of them may have destroyed it.
        if (auto* live = h.get())
            if (auto* rt = live->rectTransform())
                rt->sizeChanged.emit();
    }
}

// A handle makes double queueing harmless: after the first destroy it reads null, and
// runDeferredDestroys skips it.
void Scene::queueDestroy(SceneObject& object)
{
    objectDestroys.emplace_back(&object);
}

void Scene::queueDestroy(Component& component)
{
    componentDestroys.emplace_back(&component);
}

void Scene::runDeferredDestroys()
{
    // A destroy may queue further destroys (an onDestroy that removes a peer); they go too.
    while (!objectDestroys.empty() || !componentDestroys.empty()) {
        // Components go before objects within a round. Whatever their callbacks queue lands in the
        // emptied lists and is taken by the next round.
        auto components = std::move(componentDestroys);
        componentDestroys.clear();
        for (auto& h : components)
            if (auto* c = h.get())
                destroyComponentNow(*c);
        auto objects = std::move(objectDestroys);
        objectDestroys.clear();
        for (auto& h : objects)
            if (auto* o = h.get())
                destroyObjectNow(*o);
    }
}

void Scene::destroyObjectNow(SceneObject& object)
{
    // Covers a callback that destroys the object again, or a descendant already marked by the walk
    // below.
    if (object.destroying_)
        return;
    markForRedraw();
    Handle<SceneObject> self(&object);
    std::vector<Handle<SceneObject>> subtree;
    std::vector<SceneObject*> stack { &object };
    while (!stack.empty()) {
        auto* o = stack.back();
        stack.pop_back();
        // The whole subtree is marked before the first callback. From then on settleComponent
        // wakes nothing in it, and adopt marks objects newly put under it.
        o->destroying_ = true;
        subtree.emplace_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    std::vector<Handle<Component>> comps;
    for (auto& h : subtree)
        if (auto* o = h.get())
            for (auto& c : o->components_)
                comps.emplace_back(c.get());
    // The subtree's onDisable calls all come before its first onDestroy, so no component is still
    // enabled when a peer's onDestroy runs.
    for (auto& h : comps)
        if (auto* c = h.get(); c && c->enableDelivered)
            disableComponent(*c);
    for (auto& h : comps)
        if (auto* c = h.get(); c && !c->destroyed) {
            c->destroyed = true;
            // Without an awake there is no onDestroy. The destroyed flag is set beforehand, so
            // removing the component from inside its own onDestroy does nothing more.
            if (c->awoken)
                guarded(c, "onDestroy", [&] { c->onDestroy(); });
            // Stopped after onDestroy, so that routines started in there end as well.
            if (engine_)
                engine_->routines().stopAll(c);
        }
    if (!self)
        return;
    // Every handle reads empty before any memory goes.
    for (auto& h : comps)
        if (auto* c = h.get())
            c->markDead();
    for (auto& h : subtree)
        if (auto* o = h.get())
            o->markDead();
    // The object is unlinked before it is freed, so its destructors run when the scene no longer
    // lists it. Freeing it takes the children along, as children_ owns them.
    auto owned = detach(object);
    owned.reset();
}

void Scene::destroyComponentNow(Component& component)
{
    if (component.destroyed)
        return;
    markForRedraw();
    Handle<Component> self(&component);
    if (component.enableDelivered)
        disableComponent(component);
    // onDisable may itself have destroyed the component. The handle covers one already freed, the
    // flag one whose destruction has begun.
    if (!self || component.destroyed)
        return;
    component.destroyed = true;
    if (component.awoken)
        guarded(&component, "onDestroy", [&] { component.onDestroy(); });
    if (!self)
        return;
    if (engine_)
        engine_->routines().stopAll(&component);
    // Called while handles to the component still resolve; markDead then empties them before the
    // memory goes.
    component.onDetached();
    component.markDead();
    auto& list = component.owner->components_;
    // Searched for by address at this point because the callbacks above may have added or removed
    // peers. Erasing frees the component, so nothing may touch it afterwards.
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end())
        list.erase(it);
}

void Scene::quit()
{
    if (quitting)
        return;
    // Set before the callbacks, so a quit called from onApplicationQuit returns at once.
    quitting = true;
    std::vector<Handle<Component>> all;
    forEachObject([&](SceneObject& o) {
        for (auto& c : o.components_)
            if (c->awoken)
                all.emplace_back(c.get());
    });
    // Components that were awoken hear of the quit while the scene is still whole; clear then
    // sends onDisable and onDestroy.
    for (auto& h : all)
        if (auto* c = h.get())
            guarded(c, "onApplicationQuit", [&] { c->onApplicationQuit(); });
    clear();
}

void Scene::clear()
{
    // Works from the last root and tests the list afresh each time, so roots created by callbacks
    // during the teardown are destroyed too.
    while (!roots.empty()) {
        auto* last = roots.back().get();
        destroyObjectNow(*last);
        // An object whose onDestroy made it survive (cannot happen today) must not loop us.
        if (!roots.empty() && roots.back().get() == last)
            roots.pop_back();
    }
    // Dropped last, since the destroy callbacks above may have queued more.
    startQueue.clear();
    objectDestroys.clear();
    componentDestroys.clear();
    builtPending.clear();
}

namespace {

// Compares from the last part upwards. For /World/Door the object must be named Door and its
// parent World, and World must be a root. Without the leading slash, World may lie at any depth.
bool matchesPath(const SceneObject& object, std::string_view path)
{
    bool absolute = !path.empty() && path.front() == '/';
    if (absolute)
        path.remove_prefix(1);
    const SceneObject* at = &object;
    while (true) {
        auto slash = path.rfind('/');
        auto part = slash == std::string_view::npos ? path : path.substr(slash + 1);
        // A null here means the path has more parts than the object has ancestors.
        if (!at || at->name() != part)
            return false;
        if (slash == std::string_view::npos)
            return !absolute || at->parent() == nullptr;
        path = path.substr(0, slash);
        at = at->parent();
    }
}

} // namespace

SceneObject* Scene::find(std::string_view nameOrPath) const
{
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    return findFirst([&](const SceneObject& o) {
        // Inactive objects are not found. A name without a slash is compared whole; among several
        // matches the first in depth-first order wins.
        return o.activeInHierarchy() && (isPath ? matchesPath(o, nameOrPath) : o.name() == nameOrPath);
    });
}

SceneObject* Scene::findWithTag(std::string_view tag) const
{
    return findFirst([&](const SceneObject& o) { return o.activeInHierarchy() && o.tag() == tag; });
}

// Active objects in depth-first order, or an empty list when none carries the tag. The pointers
// are plain ones, so they must not be kept past the objects' destruction.
std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const
{
    std::vector<SceneObject*> out;
    forEachObject([&](SceneObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag)
            out.push_back(&o);
    });
    return out;
}

} // namespace engine
