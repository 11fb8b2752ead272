// A node of the scene graph: name, tag, active state, parent, ordered children, components.
#pragma once

#include "engine/Handle.h"
#include "engine/Trackable.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class RectTransform;
class Scene;

// Objects are made by Scene::createObject and owned by their parent (roots by the scene).
// Keep a Handle, never a raw pointer, across frames.
class SceneObject final : public Trackable {
public:
    ~SceneObject() override;

    Scene& scene() const { return scene_; }
    Handle<SceneObject> handle() { return Handle<SceneObject>(this); }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Enables or disables the components of every descendant whose hierarchy state changes.
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    SceneObject* child(int index) const;
    std::vector<SceneObject*> children() const;
    // True for the object itself and for every descendant of ancestor.
    bool isChildOf(const SceneObject* ancestor) const;
    SceneObject* root();

    // Null makes it a root. With keepWorldPosition the world position, rotation and scale
    // stay; without it the local values stay (for UI: the local layout). The moved
    // object's components get onParentChanged. The object becomes the last sibling.
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    // Puts the children in the given order in one step; false (and no change) unless the list
    // holds every child exactly once. For lists reordered as a whole (inventories, rows).
    bool reorderChildren(const std::vector<SceneObject*>& order);
    void setAsLastSibling();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    RectTransform* rectTransform() const { return transform_.rect(); }

    // The named-part search of windows: this object if it bears the name, else breadth-first
    // over the descendants, children in sibling order, inactive ones included; the first
    // exact match wins.
    SceneObject* findPart(std::string_view name);
    // A direct child by name, or a path of child names joined by '/'.
    SceneObject* findChild(std::string_view path);

    bool isDestroyPending() const { return destroyPending_; }
    // Marks the object; it keeps its place and state until the end of the frame, when it
    // and its descendants go and every handle to them reads empty.
    void destroy();
    // Goes now. Not from a callback of this object's own components.
    void destroyImmediate();

    // Adds a component of type T, built from args. Outside a build scope an active
    // object's new component gets awake and onEnable before this returns.
    template <class T, class... Args> T* addComponent(Args&&... args);
    // Removes a component now, with onDisable and onDestroy.
    void removeComponentImmediate(Component* component);

    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* component(int index) const { return components_.at(static_cast<std::size_t>(index)).get(); }

    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    // Self first, then the descendants depth-first in pre-order.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Self first, then each ancestor.
    template <class T> T* getComponentInParent(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInParent(bool includeInactive = false) const;

private:
    friend class Scene;

    SceneObject(Scene& scene, std::string name);
    Component* attach(std::unique_ptr<Component> component);

    template <class T>
    void collectInChildren(bool includeInactive, bool firstOnly, std::vector<T*>& out) const
    {
        if (!includeInactive && !activeInHierarchy_)
            return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
                if (firstOnly)
                    return;
            }
        for (auto& child : children_) {
            child->collectInChildren(includeInactive, firstOnly, out);
            if (firstOnly && !out.empty())
                return;
        }
    }

    Scene& scene_;
    std::string name_;
    std::string tag_ { "Untagged" };
    int layer_ { 0 };
    bool activeSelf_ { true };
    bool activeInHierarchy_ { true };
    bool destroyPending_ { false };
    bool destroying_ { false };
    SceneObject* parent_ { nullptr };
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_ { *this };
};

template <class T, class... Args> T* SceneObject::addComponent(Args&&... args)
{
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
}

template <class T> T* SceneObject::getComponent() const
{
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponents() const
{
    std::vector<T*> out;
    for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()))
            out.push_back(t);
    return out;
}

template <class T> T* SceneObject::getComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    collectInChildren<T>(includeInactive, true, out);
    return out.empty() ? nullptr : out.front();
}

template <class T> std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    collectInChildren<T>(includeInactive, false, out);
    return out;
}

template <class T> T* SceneObject::getComponentInParent(bool includeInactive) const
{
    for (auto* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_)
            continue;
        if (auto* t = o->getComponent<T>())
            return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::getComponentsInParent(bool includeInactive) const
{
    std::vector<T*> out;
    for (auto* o = this; o; o = o->parent_) {
        if (!includeInactive && !o->activeInHierarchy_)
            continue;
        auto mine = o->getComponents<T>();
        out.insert(out.end(), mine.begin(), mine.end());
    }
    return out;
}

} // namespace engine

#include "engine/Component.h"
