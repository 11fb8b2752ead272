// Tree edits of scene objects; the lifecycle consequences are the scene's business.
#include "engine/SceneObject.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace engine {

// Edits and searches one node of the tree, while ownership moves and component callbacks go
// through its scene. Each node owns its children and components, and parent_ is a plain pointer
// back up. An edit changes the node's own fields or lists first and then tells the scene, so the
// scene works from the new state. Re-parenting is the longest path: checks, detach, adopt,
// transform repair, activation change, then callbacks. The finders are plain walks that include
// inactive objects.
SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(scene)
    , name_(std::move(name))
{ }

SceneObject::~SceneObject()
{
    // Children first, so no child outlives the parent it points at.
    children_.clear();
    // Cleared by hand because members die in reverse order of declaration: left to that,
    // transform_ would go before the components that may still use it.
    components_.clear();
}

SceneObject* SceneObject::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<std::size_t>(index)].get();
}

std::vector<SceneObject*> SceneObject::children() const
{
    std::vector<SceneObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

// The walk starts at the object itself, so an object counts as its own child; a null ancestor
// gives false.
bool SceneObject::isChildOf(const SceneObject* ancestor) const
{
    for (auto* o = this; o; o = o->parent_)
        if (o == ancestor)
            return true;
    return false;
}

SceneObject* SceneObject::root()
{
    auto* o = this;
    while (o->parent_)
        o = o->parent_;
    return o;
}

void SceneObject::setActive(bool active)
{
    if (activeSelf_ == active)
        return;
    activeSelf_ = active;
    scene_.activeChanged(*this);
}

// Every refusal comes before the first change, so a rejected call leaves the tree as it was.
// Passing the current parent also returns early and keeps the sibling order.
void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition)
{
    if (parent == parent_)
        return;
    // scene_ is a reference and cannot be rebound, so an object stays in one scene for life.
    if (parent && &parent->scene_ != &scene_) {
        logError("setParent: \"" + name_ + "\" and \"" + parent->name_ + "\" belong to different scenes");
        return;
    }
    if (destroying_ || (parent && parent->destroying_)) {
        // The destroy already holds this tree's list of objects; a move would free an
        // object it never told, or leave a dead one in the scene.
        logError("setParent: \"" + name_ + "\" cannot move into or out of a tree that is being destroyed");
        return;
    }
    // Also catches parent == this, since isChildOf counts the object itself. Such a move would
    // make the subtree own itself, out of reach of the roots.
    if (parent && parent->isChildOf(this)) {
        logError("setParent: \"" + name_ + "\" cannot become a child of its own descendant \"" + parent->name_
            + "\"");
        return;
    }
    // World values must be read while the old parent chain is still in place.
    glm::vec3 worldPosition = transform_.position();
    glm::quat worldRotation = transform_.rotation();
    glm::vec3 worldScale = transform_.lossyScale();

    bool wasActive = activeInHierarchy_;
    // Between these two calls the local pointer is the subtree's only owner.
    auto self = scene_.detach(*this);
    scene_.adopt(std::move(self), parent, -1);

    if (keepWorldPosition) {
        transform_.setRotation(worldRotation);
        glm::vec3 parentScale = parent ? parent->transform_.lossyScale() : glm::vec3(1.0f);
        glm::vec3 local = worldScale;
        // Divides out the new parent's scale per axis: world scale 2 under a parent of scale 4
        // gives local 0.5. An axis where the parent's scale is 0 takes the world value, avoiding a
        // division by zero.
        for (int i = 0; i < 3; ++i)
            local[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        transform_.setLocalScale(local);
        transform_.setPosition(worldPosition);
    }
    if (wasActive != activeInHierarchy_)
        scene_.activeChanged(*this);

    // Gathered in full before the first callback, as handles, because a callback may destroy
    // components or change the tree being walked.
    std::vector<Handle<Component>> moved;
    std::deque<SceneObject*> queue { this };
    while (!queue.empty()) {
        auto* o = queue.front();
        queue.pop_front();
        for (auto& c : o->components_)
            moved.emplace_back(c.get());
        for (auto& ch : o->children_)
            queue.push_back(ch.get());
    }
    // Checked just before each call, so a component destroyed or disabled by an earlier callback
    // is skipped.
    for (auto& c : moved)
        if (auto* comp = c.get(); comp && comp->isActiveAndEnabled())
            Scene::guarded(comp, "onParentChanged", [&] { comp->onParentChanged(); });
}

int SceneObject::siblingIndex() const
{
    auto& list = scene_.siblingsOf(const_cast<SceneObject&>(*this));
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void SceneObject::setSiblingIndex(int index)
{
    auto& list = scene_.siblingsOf(*this);
    int from = siblingIndex();
    int last = static_cast<int>(list.size()) - 1;
    // Out-of-range requests land on the nearest end.
    int to = std::clamp(index, 0, last);
    if (from < 0 || from == to)
        return;
    scene_.markForRedraw();
    scene_.structureChanged();
    // The target is the index after removal: moving A to 2 in A B C D leaves B C D, then gives B C
    // A D.
    auto self = std::move(list[static_cast<std::size_t>(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

bool SceneObject::reorderChildren(const std::vector<SceneObject*>& order)
{
    if (order.size() != children_.size())
        return false;
    std::unordered_map<const SceneObject*, std::size_t> at;
    at.reserve(children_.size());
    for (std::size_t i = 0; i < children_.size(); ++i)
        at.emplace(children_[i].get(), i);
    // With equal sizes and no repeats, every child must appear exactly once. A null or foreign
    // pointer is not found in the map and fails too. Nothing has moved yet at that point.
    std::vector<bool> used(children_.size(), false);
    for (SceneObject* child : order) {
        auto it = at.find(child);
        if (it == at.end() || used[it->second])
            return false;
        used[it->second] = true;
    }
    std::vector<std::unique_ptr<SceneObject>> next;
    next.reserve(children_.size());
    for (SceneObject* child : order)
        next.push_back(std::move(children_[at[child]]));
    children_ = std::move(next);
    scene_.structureChanged();
    return true;
}

void SceneObject::setAsLastSibling()
{
    // Most often it is the last already (just added or moved): no search of a long list.
    auto& list = scene_.siblingsOf(*this);
    if (!list.empty() && list.back().get() == this)
        return;
    setSiblingIndex(static_cast<int>(list.size()) - 1);
}

SceneObject* SceneObject::findPart(std::string_view name)
{
    if (name_ == name)
        return this;
    // Names are tested as children are queued, which keeps breadth-first order; the object itself
    // was tested above.
    std::deque<SceneObject*> queue { this };
    while (!queue.empty()) {
        auto* o = queue.front();
        queue.pop_front();
        for (auto& c : o->children_) {
            if (c->name_ == name)
                return c.get();
            queue.push_back(c.get());
        }
    }
    return nullptr;
}

// Takes one name per round: "Panel/ApplyButton" looks for Panel here, then ApplyButton under it.
// The first sibling with a matching name is followed, without backtracking to a later one. An
// empty path returns this object.
SceneObject* SceneObject::findChild(std::string_view path)
{
    SceneObject* at = this;
    while (at && !path.empty()) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        SceneObject* next = nullptr;
        for (auto& c : at->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
    }
    return at;
}

// Repeated calls queue the object only once.
void SceneObject::destroy()
{
    if (destroyPending_)
        return;
    destroyPending_ = true;
    scene_.queueDestroy(*this);
}

void SceneObject::destroyImmediate()
{
    scene_.destroyObjectNow(*this);
}

Component* SceneObject::attach(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    // The owner is set and the component stored before onAttached, so the hook can already reach
    // its object.
    raw->owner = this;
    components_.push_back(std::move(component));
    raw->onAttached();
    scene_.componentAdded(*raw);
    return raw;
}

void SceneObject::removeComponentImmediate(Component* component)
{
    if (component && component->owner == this)
        scene_.destroyComponentNow(*component);
}

} // namespace engine
