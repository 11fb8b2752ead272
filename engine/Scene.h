// The scene graph's roots and the lifecycle machinery that drives components.
#pragma once

#include "engine/Handle.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Engine;
class SceneObject;

class Scene {
public:
    explicit Scene(Engine* engine = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine* engine() const { return engine_; }
    // Marks the engine's next drawing as needed (see Engine); nothing without an engine.
    void markForRedraw() const;

    // An empty, active object; a root when parent is null, else the parent's last child.
    SceneObject* createObject(std::string name, SceneObject* parent = nullptr);
    // Same, with a RectTransform (stretched over nothing: point anchors at the centre).
    SceneObject* createUiObject(std::string name, SceneObject* parent = nullptr);

    int rootCount() const { return static_cast<int>(roots.size()); }
    SceneObject* rootObject(int index) const;
    std::vector<SceneObject*> rootObjects() const;

    // While a BuildScope is open, creating objects, adding components and activating
    // runs no callback; closing the outermost scope delivers awake and onEnable to
    // everything built, in pre-order. Object templates are builder functions run in one.
    class BuildScope {
    public:
        explicit BuildScope(Scene& scene);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        Scene& scene;
    };
    // Runs builder inside a BuildScope and returns what it returns.
    template <class F> auto build(F&& builder)
    {
        BuildScope scope(*this);
        return std::forward<F>(builder)();
    }
    bool building() const { return buildDepth > 0; }

    // The first active object, in pre-order, whose name is name; or, when name holds '/',
    // whose chain of names ends with that path ("Panel/ApplyButton").
    SceneObject* find(std::string_view nameOrPath) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;

    // Every object in pre-order (roots in order), inactive ones included.
    void forEachObject(const std::function<void(SceneObject&)>& visit) const;

    // Grows whenever something a rect's size depends on changes: a rect's anchors, pivot
    // or size delta, a parent link, a RectTransform coming or going. A rect computed at the
    // current value is still right.
    std::uint64_t geometryVersion() const { return geometryVersion_; }
    void geometryChanged() { ++geometryVersion_; }

    // Frame stages, run by the engine in this order.
    void runStarts();
    // Components enabled since the last starts stage wait for their start.
    bool hasPendingStarts() const { return !startQueue.empty(); }
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runDeferredDestroys();
    // Fires size-changed callbacks for rects whose size differs from last frame.
    void runRectChanges();
    // onApplicationQuit to every component, then the whole scene goes (onDisable, onDestroy).
    void quit();
    // Destroys every root now.
    void clear();

    // Makes sure the component has had start before an event reaches it; false when it
    // cannot receive anything (not active and enabled).
    bool prepareForEvent(Component& component);

    // Calls fn, logging anything it throws with the component and the callback's name.
    // fn may destroy the component (or an ancestor of its object) right away and then
    // throw: the log line reads the component only while it is still alive.
    template <class F> static void guarded(const Component* component, const char* callback, F&& fn)
    {
        CallSite site(component);
        try {
            fn();
        } catch (const std::exception& e) {
            site.report(callback, e.what());
        } catch (...) {
            site.report(callback, "unknown exception");
        }
    }
    // component must be alive (or null) here.
    static void reportException(const Component* component, const char* callback, const char* what);

    // What a failed callback's log line needs, kept from before the call.
    class CallSite {
    public:
        explicit CallSite(const Component* component);
        void report(const char* callback, const char* what) const;

    private:
        Handle<const Component> component;
        const std::type_info* type { nullptr };
    };

private:
    friend class SceneObject;
    friend class Component;

    std::unique_ptr<SceneObject> makeObject(std::string name);
    // The first object in pre-order that match accepts.
    SceneObject* findFirst(const std::function<bool(const SceneObject&)>& match) const;
    void adopt(std::unique_ptr<SceneObject> object, SceneObject* parent, int index);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    std::vector<std::unique_ptr<SceneObject>>& siblingsOf(SceneObject& object);

    void objectAdded(SceneObject& object);
    void componentAdded(Component& component);
    void activeChanged(SceneObject& object);
    void componentEnabledChanged(Component& component);
    // Brings every component in the subtree in line with its enabled and active state.
    void settle(SceneObject& root);
    void settleComponent(Component& component);
    // Handles to the given objects, appended to a stack shared by every walk of the scene
    // and taken off again when the span goes: activating a large subtree then allocates
    // nothing per object. Nested walks push above it, so its indices stay valid.
    template <class T> struct ScratchSpan {
        template <class Owned>
        ScratchSpan(std::vector<Handle<T>>& stack, const Owned& items)
            : stack(stack)
            , begin(stack.size())
        {
            for (auto& item : items)
                stack.emplace_back(item.get());
            end = stack.size();
        }
        ~ScratchSpan() { stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(begin), stack.end()); }
        ScratchSpan(const ScratchSpan&) = delete;
        ScratchSpan& operator=(const ScratchSpan&) = delete;

        std::vector<Handle<T>>& stack;
        std::size_t begin;
        std::size_t end { 0 };
    };
    void disableSubtree(SceneObject& root);
    void disableComponent(Component& component);
    void queueStart(Component& component);
    void queueDestroy(SceneObject& object);
    void queueDestroy(Component& component);
    void destroyObjectNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void refreshHierarchyState(SceneObject& root, bool parentActive);
    // The components a per-frame stage calls: started, live, and not known to leave the
    // stage's hook to the base class. Kept while the structure stays the same: gathering
    // them walks every object.
    struct StageList {
        std::uint8_t hook { 0 };
        std::vector<Handle<Component>> items;
        std::uint64_t version { 0 };
        bool running { false };
    };
    // Refills, in one walk, every stage list not running now.
    void collectStages();
    void collectStage(std::uint8_t hook, std::vector<Handle<Component>>& out) const;
    template <class Call> void runStage(StageList& stage, const char* name, Call call);
    // Anything that changes which components the stages run, or their order: enables and
    // disables delivered, starts, and objects added, removed or moved among their siblings.
    void structureChanged() { ++structureVersion; }

    Engine* engine_;
    std::vector<std::unique_ptr<SceneObject>> roots;
    int buildDepth { 0 };
    std::vector<Handle<SceneObject>> builtPending;
    std::vector<Handle<Component>> startQueue;
    std::vector<Handle<SceneObject>> objectDestroys;
    std::vector<Handle<Component>> componentDestroys;
    std::vector<Handle<Component>> componentScratch;
    std::vector<Handle<SceneObject>> objectScratch;
    StageList fixedStage;
    StageList updateStage;
    StageList lateStage;
    std::uint64_t structureVersion { 1 };
    std::uint64_t geometryVersion_ { 1 };
    // The versions the last walk of runRectChanges saw.
    std::uint64_t rectsVersion { 0 };
    std::uint64_t rectsStructureVersion { 0 };
    bool quitting { false };
};

} // namespace engine
