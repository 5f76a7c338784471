/*
 * Builds small trees of game objects, runs the scene helpers on them and checks which objects each
 * helper reached and what it left alone. A tree is made by creating objects and parenting their
 * transforms; the helper then walks down from the object it is given, so the tests start some
 * walks below the root to show that nothing above is touched. Sorting layers and recorded gizmo
 * calls live behind static functions, outside any one object, so the tests that use them set or
 * clear that state themselves. Null inputs and bad indices are expected to throw.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Collider.h"
#include "engine/render/Gizmos.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/SpriteRenderer.h"
#include "kelmo/helpers/KeExtensions.h"
#include "kelmo/helpers/ZeRere.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
namespace ZeRere = Kelmo::ZeRere;
namespace KeExtensions = Kelmo::KeExtensions;

// An empty component that the searches can look for by type. It is registered under the namespace
// "Testing", so the type lookup finds it as "Testing.Marker" while its class name stays "Marker".
class Marker : public MonoBehaviour {
    ENGINE_TYPE(Marker, MonoBehaviour)
};
ENGINE_DEFINE_TYPE(Marker, "Testing") {}

using SceneHelpersTest = Testing::EngineTest;

// Sets the layer on the new object itself before parenting it, so a tree can mix layers freely.
// The caller gets the child back and can hang further levels under it.
Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name, int32_t layer) {
    Ref<GameObject> child = GameObject::New(name);
    child->layer(layer);
    child->transform()->SetParent(parent->transform());
    return child;
}

TEST_F(SceneHelpersTest, SetLayerRecursiveLeavesTheExceptedSubtreeAlone) {
    Ref<GameObject> root = GameObject::New("Root");
    Ref<GameObject> a = Child(root, "A", 5);
    Ref<GameObject> aChild = Child(a, "A1", 0);
    Ref<GameObject> b = Child(root, "B", 8);
    Ref<GameObject> bChild = Child(b, "B1", 3);
    // The walk stops at an object on layer 8 and does not go below it. A goes from 5 to 4 and A1
    // from 0 to 4, but B1 keeps 3 although it is not on layer 8 itself, because its parent B is.
    ZeRere::SetLayerRecursive(root, 4, 8);
    EXPECT_EQ(root->layer(), 4);
    EXPECT_EQ(a->layer(), 4);
    EXPECT_EQ(aChild->layer(), 4);
    EXPECT_EQ(b->layer(), 8);
    EXPECT_EQ(bChild->layer(), 3);

    ZeRere::SetLayerRecursive(b, 1, 8);  // the root itself is on the excepted layer
    EXPECT_EQ(b->layer(), 8);
    EXPECT_EQ(bChild->layer(), 3);
    EXPECT_THROW(ZeRere::SetLayerRecursive(Ref<GameObject>(), 1, 2), NullReferenceException);
}

// Holds the tree Root, Plain, Leaf, one below the other, with sorting orders 1 and -2 on Root and
// Leaf. Plain has no renderer, so a helper reaches Leaf only if it walks on through an object that
// has nothing to change.
class SortingTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Testing::EngineTest::SetUp();
        // The position in this list is the index the helpers take: 0 is Default, 1 is Back and 2
        // is Front.
        SortingLayer::SetLayers({"Default", "Back", "Front"});
        root = GameObject::New<SpriteRenderer>("Root");
        plain = Child(root, "Plain", 0);
        leaf = GameObject::New<SpriteRenderer>("Leaf");
        leaf->transform()->SetParent(plain->transform());
        root->GetComponent<SpriteRenderer>()->sortingOrder(1);
        leaf->GetComponent<SpriteRenderer>()->sortingOrder(-2);
    }
    void TearDown() override {
        Testing::EngineTest::TearDown();
        // The layer list is set through static calls and does not belong to the fixture, so it is
        // put back here rather than left for later tests.
        SortingLayer::Reset();
    }
    Ref<GameObject> root, plain, leaf;
};

TEST_F(SortingTest, ModSpriteOrderShiftsEveryRendererOfTheTree) {
    // The value is added to each order, not assigned: 1 + 3 gives 4 and -2 + 3 gives 1, so the
    // order of the two relative to each other is kept.
    ZeRere::ModSpriteOrder(root, 3);
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sortingOrder(), 4);
    EXPECT_EQ(leaf->GetComponent<SpriteRenderer>()->sortingOrder(), 1);
    ZeRere::ModSpriteOrder(plain, -1);  // a root without a renderer is passed through
    EXPECT_EQ(leaf->GetComponent<SpriteRenderer>()->sortingOrder(), 0);
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sortingOrder(), 4);
}

TEST_F(SortingTest, SetSortingLayerByIndexAndByName) {
    ZeRere::SetSortingLayer(root, 2);
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sortingLayerName(), "Front");
    EXPECT_EQ(leaf->GetComponent<SpriteRenderer>()->sortingLayerID(), SortingLayer::NameToID("Front"));
    // The String argument selects the overload that looks the layer up by name.
    ZeRere::SetSortingLayer(root, String("Back"));
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sortingLayerName(), "Back");
    EXPECT_EQ(leaf->GetComponent<SpriteRenderer>()->sortingLayerName(), "Back");
    // With three layers the valid indices are 0 to 2, so 3 and -1 are the nearest values outside
    // on either side. The last check shows that a failed call leaves the earlier layer in place.
    EXPECT_THROW(ZeRere::SetSortingLayer(root, 3), IndexOutOfRangeException);
    EXPECT_THROW(ZeRere::SetSortingLayer(root, -1), IndexOutOfRangeException);
    EXPECT_EQ(root->GetComponent<SpriteRenderer>()->sortingLayerName(), "Back");
}

TEST_F(SceneHelpersTest, DrawPathGizmosDrawsOneLinePerEdge) {
    // Calls are recorded in one static list, so each count below needs an empty list before it.
    Gizmos::Clear();
    // An open path of n points has n - 1 edges, so a single point draws nothing. A closed one has
    // n edges, the last leading back to the first point.
    Kelmo::ZeRere2D::DrawPathGizmos(Kelmo::ZeRere2D::Path{{0, 0}}, false);
    EXPECT_TRUE(Gizmos::calls().empty());
    Kelmo::ZeRere2D::DrawPathGizmos(Kelmo::ZeRere2D::Path{{0, 0}}, true);
    ASSERT_EQ(Gizmos::calls().size(), 1u);  // one zero-length line
    EXPECT_TRUE(Gizmos::calls()[0].from.Equals(Gizmos::calls()[0].to));
    Gizmos::Clear();
    Kelmo::ZeRere2D::DrawPathGizmos(Kelmo::ZeRere2D::Path{{0, 0}, {2, 0}, {2, 3}}, true);
    // Asserted rather than expected, because the lines below index the list and must not run if it
    // is shorter. Call 2 is the closing edge, from the last point (2, 3) back to (0, 0), with z
    // filled in as 0.
    ASSERT_EQ(Gizmos::calls().size(), 3u);
    EXPECT_EQ(Gizmos::calls()[2].shape, Gizmos::Shape::Line);
    EXPECT_TRUE(Gizmos::calls()[2].from.Equals(Vector3(2, 3, 0)));
    EXPECT_TRUE(Gizmos::calls()[2].to.Equals(Vector3(0, 0, 0)));
    Gizmos::Clear();
    Kelmo::ZeRere2D::DrawPathGizmos(Kelmo::ZeRere2D::Path{{0, 0}, {2, 0}, {2, 3}}, false);
    EXPECT_EQ(Gizmos::calls().size(), 2u);
    Gizmos::Clear();
}

TEST_F(SceneHelpersTest, MakeCollidersTriggersReachesActiveObjectsOnly) {
    Ref<GameObject> root = GameObject::New<Collider>("Root");
    Ref<GameObject> child = GameObject::New<Collider>("Child");
    child->transform()->SetParent(root->transform());
    Ref<GameObject> grandchild = GameObject::New<Collider>("Grandchild");
    grandchild->transform()->SetParent(child->transform());
    Ref<GameObject> sleeping = GameObject::New<Collider>("Sleeping");
    sleeping->transform()->SetParent(root->transform());
    // The inactive object is a direct child of the root, so what keeps it out is its active state
    // and not its depth.
    sleeping->SetActive(false);
    root->GetComponent<Collider>()->enabled(false);  // a disabled collider is still set

    ZeRere::MakeCollidersTriggers(root, true);
    EXPECT_TRUE(root->GetComponent<Collider>()->isTrigger());
    EXPECT_TRUE(child->GetComponent<Collider>()->isTrigger());
    EXPECT_TRUE(grandchild->GetComponent<Collider>()->isTrigger());
    EXPECT_FALSE(sleeping->GetComponent<Collider>()->isTrigger());
    // Starting at the middle of the tree clears the flag from there down; the root above keeps the
    // value set by the first call.
    ZeRere::MakeCollidersTriggers(child, false);
    EXPECT_FALSE(grandchild->GetComponent<Collider>()->isTrigger());
    EXPECT_TRUE(root->GetComponent<Collider>()->isTrigger());
}

TEST_F(SceneHelpersTest, AllObjectsInSceneIncludeInactiveOnesAndSkipHiddenOnes) {
    Ref<GameObject> root = GameObject::New<Marker>("Root");
    Ref<GameObject> child = GameObject::New<Marker>("Child");
    child->transform()->SetParent(root->transform());
    Ref<GameObject> inactive = GameObject::New<Marker>("Inactive");
    inactive->SetActive(false);
    Ref<GameObject> hidden = GameObject::New<Marker>("Hidden");
    // The flags are put on the component, not on its game object, and the search judges them
    // there.
    hidden->GetComponent<Marker>()->hideFlags(HideFlags::HideAndDontSave);
    Ref<GameObject> notEditable = GameObject::New<Marker>("NotEditable");
    notEditable->GetComponent<Marker>()->hideFlags(HideFlags::NotEditable);
    Ref<GameObject> combined = GameObject::New<Marker>("Combined");
    // This has the NotEditable bit plus another one and is still listed below, while NotEditable
    // alone is skipped. The filter therefore compares the whole flag value and does not test
    // single bits.
    combined->GetComponent<Marker>()->hideFlags(HideFlags::NotEditable | HideFlags::HideInHierarchy);
    // Made as an asset and not placed in the scene, so it must be missing from both lists. The
    // pointer keeps it alive while the searches run.
    std::shared_ptr<GameObject> asset = GameObject::NewAsset<Marker>("Asset");

    std::vector<String> names;
    for (const auto& m : ZeRere::GetAllObjectsInScene<Marker>(false)) names.push_back(m->name());
    EXPECT_EQ(names, (std::vector<String>{"Root", "Child", "Inactive", "Combined"}));
    names.clear();
    // Passing true keeps just the objects without a parent, which drops Child and changes nothing
    // else.
    for (const auto& m : ZeRere::GetAllObjectsInScene<Marker>(true)) names.push_back(m->name());
    EXPECT_EQ(names, (std::vector<String>{"Root", "Inactive", "Combined"}));
}

TEST_F(SceneHelpersTest, ComponentsInDirectChildrenOnly) {
    Ref<GameObject> parent = GameObject::New("Parent");
    Ref<GameObject> first = GameObject::New<Marker>("First");
    first->transform()->SetParent(parent->transform());
    Ref<GameObject> without = GameObject::New("Without");
    without->transform()->SetParent(parent->transform());
    Ref<GameObject> grandchild = GameObject::New<Marker>("Grandchild");
    grandchild->transform()->SetParent(without->transform());
    Ref<GameObject> last = GameObject::New<Marker>("Last");
    last->transform()->SetParent(parent->transform());
    last->SetActive(false);

    // Without has no Marker and is skipped, and the Marker below it is not searched for. Last is
    // inactive but still counts. The result follows the order of the children.
    std::vector<Ref<Marker>> found = KeExtensions::GetComponentsInDirectChildren<Marker>(Ref<Transform>(parent->transform()));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->name(), "First");
    EXPECT_EQ(found[1]->name(), "Last");
}

TEST_F(SceneHelpersTest, LayerMasks) {
    // Bit 31 is the sign bit of a 32-bit integer, so it is shifted as unsigned and then cast.
    // Layer 35 below comes out as 35 - 32 = 3, which is in the mask.
    LayerMask mask((1 << 3) | static_cast<int32_t>(1u << 31));
    EXPECT_TRUE(KeExtensions::ContainsLayer(mask, 3));
    EXPECT_FALSE(KeExtensions::ContainsLayer(mask, 4));
    EXPECT_TRUE(KeExtensions::ContainsLayer(mask, 31));
    EXPECT_TRUE(KeExtensions::ContainsLayer(mask, 35));  // shifts count modulo 32
    Ref<GameObject> obj = GameObject::New("Obj");
    obj->layer(3);
    EXPECT_TRUE(KeExtensions::ContainsObject(mask, obj));
    obj->layer(2);
    EXPECT_FALSE(KeExtensions::ContainsObject(mask, obj));
    EXPECT_THROW(KeExtensions::ContainsObject(mask, Ref<GameObject>()), NullReferenceException);
}

TEST_F(SceneHelpersTest, WarningInvokeWarnsOnlyWithoutAnAction) {
    Testing::LogCapture log;
    Action<> empty;
    KeExtensions::WarningInvoke(empty);
    EXPECT_EQ(log.Count(LogType::Warning), 1);
    EXPECT_TRUE(log.Contains(Kelmo::ZeRere::Literals::missingActionWarning));
    int calls = 0;
    Action<> action;
    action += Delegate<void()>::Bind(&calls, [&calls] { ++calls; });
    KeExtensions::WarningInvoke(action);
    KeExtensions::WarningInvoke(Delegate<void()>::Bind(&calls, [&calls] { ++calls; }));
    // An empty delegate warns just as an empty action does. Of the four calls two run the counter
    // and two log, so both totals are 2 and no call does both.
    KeExtensions::WarningInvoke(Delegate<void()>());
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(log.size(), 2);
}

TEST_F(SceneHelpersTest, PointsBetweenTransforms) {
    Ref<GameObject> from = GameObject::New("From");
    from->transform()->position(Vector3(1, 0, 0));
    from->transform()->rotation(Quaternion::AngleAxis(90.0f, Vector3::forward()));
    Ref<GameObject> to = GameObject::New("To");
    // The point goes through world space. Turning (1, 0) by 90 degrees gives (0, 1), and adding
    // the position gives (1, 1). Taking off this position leaves (1, -1), and dividing by the
    // scale of 2 gives (0.5, -0.5).
    to->transform()->position(Vector3(0, 2, 0));
    to->transform()->localScale(Vector3(2, 2, 2));
    // (1, 0) in `from` is (1, 1) in the world and (0.5, -0.5) in `to`.
    EXPECT_EQ(ZeRere::LocalToLocal(Vector3(1, 0, 0), from->transform(), to->transform()), Vector3(0.5f, -0.5f, 0));
    EXPECT_THROW(ZeRere::LocalToLocal(Vector3(), nullptr, to->transform()), NullReferenceException);

    Kelmo::ZeRere2D::Path path{{1, 0}, {0, 0}};
    // The path is changed in place and returned by reference, so the caller's points are
    // overwritten. The inverse call below brings the same vector back to its starting values.
    Kelmo::ZeRere2D::Path& same = Kelmo::ZeRere2D::LocalToGlobal(path, from->transform());
    EXPECT_EQ(&same, &path);
    EXPECT_EQ(path[0], Vector2(1, 1));
    EXPECT_EQ(path[1], Vector2(1, 0));
    Kelmo::ZeRere2D::GlobalToLocal(path, from->transform());
    EXPECT_EQ(path[0], Vector2(1, 0));
    EXPECT_EQ(path[1], Vector2(0, 0));
    EXPECT_THROW(Kelmo::ZeRere2D::LocalToGlobal(path, nullptr), NullReferenceException);
}

TEST_F(SceneHelpersTest, ClassNamesOfEngineObjects) {
    Ref<GameObject> obj = GameObject::New<Marker>("Obj");
    EXPECT_EQ(ZeRere::GetClassName(obj->GetComponent<Marker>()), "Marker");
    EXPECT_EQ(ZeRere::GetClassName(*obj->transform()), "Transform");
    EXPECT_EQ(ZeRere::GetClassName(obj), "GameObject");
    // Compares addresses, so the lookup by full name must return the one registered type object
    // and not an equal copy.
    EXPECT_TRUE(ZeRere::FindType("Testing.Marker") == &TypeOf<Marker>());
}

} // namespace
