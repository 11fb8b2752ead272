/*
 * Checks the scene tree through its public calls: finding objects by name or path, finding
 * components up and down the tree, ordering siblings, changing parents, and reading handles after
 * destruction. Most tests share one small tree, which is built afresh for each of them. One of its
 * leaves is inactive, so a lookup's result shows whether it skips inactive objects. The last two
 * tests build their own scenes, one to compare a journal of component callbacks and one to destroy
 * an object.
 */
#include "engine/SceneObject.h"

#include "Recorder.h"
#include "engine/Scene.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;
using enginetest::Journal;
using enginetest::Recorder;

namespace {

// The number tells instances apart, so the components a lookup returns can be compared as a plain
// list of ints.
class Marker : public Component {
public:
    explicit Marker(int id = 0)
        : id(id)
    { }
    int id;
};

// Being a Marker too, it must turn up in lookups for Marker, while a lookup for OtherMarker must
// pass over plain Markers.
class OtherMarker : public Marker {
public:
    using Marker::Marker;
};

// root
//   a            (part "x" two levels down, found first by depth-first order)
//     a1
//       x#deep
//   b
//     x#shallow  (inactive)
struct TreeTest : ::testing::Test {
    // Members are initialised in the order they are declared, so the scene comes first and each
    // parent precedes its children. Creating a before b also gives a the lower sibling index,
    // which the order checks rely on.
    Scene scene;
    SceneObject* root = scene.createObject("root");
    SceneObject* a = scene.createObject("a", root);
    SceneObject* a1 = scene.createObject("a1", a);
    SceneObject* deep = scene.createObject("x", a1);
    SceneObject* b = scene.createObject("b", root);
    SceneObject* shallow = scene.createObject("x", b);

    void SetUp() override { shallow->setActive(false); }
};

TEST_F(TreeTest, FindPartIsBreadthFirstAndSeesInactiveObjects)
{
    struct Case {
        SceneObject* from;
        const char* name;
        SceneObject* expected;
    };
    // From the root, shallow lies two levels down and deep three, so the nearer one wins although
    // it is inactive and in the later branch. The search includes the starting object itself,
    // respects case, and does not leave the subtree: b cannot see a1.
    for (Case c :
        { Case { root, "x", shallow }, Case { root, "root", root }, Case { a, "x", deep }, Case { a, "a", a },
            Case { root, "a1", a1 }, Case { root, "X", nullptr }, Case { b, "a1", nullptr } })
        EXPECT_EQ(c.from->findPart(c.name), c.expected) << c.from->name() << " / " << c.name;
}

TEST_F(TreeTest, SameDepthGoesBySiblingOrder)
{
    auto* first = scene.createObject("twin", a);
    scene.createObject("twin", b);
    EXPECT_EQ(root->findPart("twin"), first);
    // Both twins are two levels down, so the order of their parents decides. With b in front, its
    // twin is reached first.
    b->setSiblingIndex(0);
    EXPECT_NE(root->findPart("twin"), first);
}

TEST_F(TreeTest, GlobalFindSeesActiveObjectsByNameOrPathSuffix)
{
    EXPECT_EQ(scene.find("x"), deep);
    EXPECT_EQ(scene.find("a1/x"), deep);
    EXPECT_EQ(scene.find("root/a/a1/x"), deep);
    // A leading slash ties the path to a root object. That is why "/root/a" matches and "/a/a1"
    // does not, as a has a parent.
    EXPECT_EQ(scene.find("/root/a"), a);
    EXPECT_EQ(scene.find("/a/a1"), nullptr);
    EXPECT_EQ(scene.find("b/x"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(scene.find("a/x"), nullptr) << "a path names consecutive parents";
    // The path starts at the children of the object asked, not at the object itself, and each name
    // must be a direct child of the one before.
    EXPECT_EQ(root->findChild("a/a1/x"), deep);
    EXPECT_EQ(root->findChild("a/x"), nullptr);
}

TEST_F(TreeTest, ComponentLookupsInChildrenAndParents)
{
    auto* onDeep = deep->addComponent<Marker>(1);
    auto* onShallow = shallow->addComponent<Marker>(2);
    auto* onB = b->addComponent<OtherMarker>(3);
    auto* onRoot = root->addComponent<Marker>(4);

    EXPECT_EQ(root->getComponentInChildren<Marker>(), onRoot) << "self first";
    EXPECT_EQ(a->getComponentInChildren<Marker>(), onDeep);
    EXPECT_EQ(b->getComponentInChildren<OtherMarker>(), onB);
    EXPECT_EQ(shallow->getComponentInChildren<Marker>(), nullptr) << "inactive skipped";
    EXPECT_EQ(shallow->getComponentInChildren<Marker>(true), onShallow);

    auto ids = [](const std::vector<Marker*>& list) {
        std::vector<int> out;
        for (auto* m : list)
            out.push_back(m->id);
        return out;
    };
    // Parents come before their children and siblings keep their order: root 4, then 1 in a's
    // branch, then 3 on b. Marker 2 joins, after 3, only when inactive objects are asked for.
    EXPECT_EQ(ids(root->getComponentsInChildren<Marker>()), (std::vector<int> { 4, 1, 3 }));
    EXPECT_EQ(ids(root->getComponentsInChildren<Marker>(true)), (std::vector<int> { 4, 1, 3, 2 }));
    EXPECT_EQ(deep->getComponentInParent<Marker>(), onDeep);
    EXPECT_EQ(a1->getComponentInParent<Marker>(), onRoot);
    // Going up, the object itself comes first and then the nearest parent.
    EXPECT_EQ(ids(deep->getComponentsInParent<Marker>()), (std::vector<int> { 1, 4 }));
    EXPECT_EQ(shallow->getComponentInParent<Marker>(), onB) << "its own inactive object skipped";
    EXPECT_EQ(shallow->getComponentInParent<Marker>(true), onShallow);
}

TEST_F(TreeTest, SiblingOrder)
{
    auto* c = scene.createObject("c", root);
    EXPECT_EQ(c->siblingIndex(), 2);
    c->setAsFirstSibling();
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { c, a, b }));
    // An index past the end is clamped, so with three children 99 means last.
    c->setSiblingIndex(99);
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { a, b, c }));
    // The index is the place after the move: taking a out of { a, b, c } leaves { b, c }, and
    // inserting at 1 gives { b, a, c }.
    a->setSiblingIndex(1);
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { b, a, c }));
    a->setAsLastSibling();
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { b, c, a }));
}

TEST_F(TreeTest, ReorderChildrenTakesOnlyAWholePermutation)
{
    auto* c = scene.createObject("c", root);
    EXPECT_TRUE(root->reorderChildren({ c, a, b }));
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { c, a, b }));
    EXPECT_EQ(a->siblingIndex(), 1);
    // One list is too short, one has the right length but names a twice, and one puts a
    // grandchild's child in c's place. Comparing lengths alone would catch only the first.
    for (const std::vector<SceneObject*>& wrong :
        { std::vector<SceneObject*> { a, b }, { a, a, b }, { a, b, deep } })
        EXPECT_FALSE(root->reorderChildren(wrong));
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { c, a, b }));
    // Detaching the last child also keeps the others in order.
    b->setParent(nullptr);
    EXPECT_EQ(root->children(), (std::vector<SceneObject*> { c, a }));
}

TEST_F(TreeTest, SetParentMovesToTheEndAndRefusesCycles)
{
    a1->setParent(b);
    EXPECT_EQ(b->children(), (std::vector<SceneObject*> { shallow, a1 }));
    EXPECT_EQ(a->childCount(), 0);
    root->setParent(deep);
    EXPECT_EQ(root->parent(), nullptr) << "a parent cannot move under its own descendant";
    // Without a parent, a1 becomes a second root beside root.
    a1->setParent(nullptr);
    EXPECT_EQ(scene.rootCount(), 2);
}

TEST_F(TreeTest, SetParentKeepsWorldOrLocalPlacement)
{
    a->transform().setLocalPosition({ 10, 0, 0 });
    a->transform().setLocalScale({ 2, 2, 2 });
    b->transform().setLocalPosition({ 0, 5, 0 });
    a1->transform().setLocalPosition({ 1, 1, 0 });
    // The parent's scale applies to the local offset: (10, 0, 0) + 2 * (1, 1, 0) = (12, 2, 0).
    glm::vec3 world = a1->transform().position();
    EXPECT_TRUE(glm::all(glm::epsilonEqual(world, glm::vec3(12, 2, 0), 1e-5f)));

    // With true the world placement stays and the local values are recomputed. Under b, unscaled
    // at (0, 5, 0), the local position becomes (12, -3, 0), and the local scale of 2 makes up for
    // the one a used to give.
    a1->setParent(b, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a1->transform().position(), world, 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a1->transform().localScale(), glm::vec3(2), 1e-5f)));

    // With false the local values stay as the previous move left them, so the object jumps in the
    // world, here to (34, -6, 0).
    a1->setParent(a, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a1->transform().localPosition(), glm::vec3(12, -3, 0), 1e-5f)));
}

TEST(SceneObject, ReparentingUnderAnInactiveParentDisablesAndTellsTheMovedTree)
{
    Journal journal;
    Scene scene;
    auto* off = scene.createObject("off");
    off->setActive(false);
    auto* moved = scene.createObject("moved");
    auto* child = scene.createObject("child", moved);
    moved->addComponent<Recorder>(journal, "moved");
    child->addComponent<Recorder>(journal, "child");
    // Drops whatever was recorded during setup, so the comparison covers the move alone.
    journal.clear();
    moved->setParent(off);
    EXPECT_EQ(journal, (Journal { "moved.onDisable", "child.onDisable" }));
    journal.clear();
    moved->setParent(nullptr);
    // The whole moved tree is enabled before any of it hears of the new parent. The earlier move
    // under the inactive object recorded no onParentChanged.
    EXPECT_EQ(journal,
        (Journal { "moved.onEnable", "child.onEnable", "moved.onParentChanged", "child.onParentChanged" }));
}

TEST(SceneObject, HandlesReadEmptyOnceTheObjectGoes)
{
    Scene scene;
    auto* o = scene.createObject("o");
    auto* m = o->addComponent<Marker>();
    Handle<SceneObject> ho = o->handle();
    Handle<Marker> hm(m);
    Handle<Component> asBase = hm;
    // Casting back down goes by the component's real type, so the same base handle yields m as a
    // Marker and null as an OtherMarker.
    EXPECT_EQ(handleCast<Marker>(asBase).get(), m);
    EXPECT_EQ(handleCast<OtherMarker>(asBase).get(), nullptr);
    auto copy = ho;
    o->destroyImmediate();
    // Copies and converted handles empty along with the first one. The raw pointers o and m dangle
    // from here on and must not be followed.
    EXPECT_FALSE(copy);
    EXPECT_EQ(hm.get(), nullptr);
    EXPECT_TRUE(asBase == nullptr);
}

} // namespace
