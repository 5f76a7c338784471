// Instantiate: deep copy through the member tables, reference remapping,
// naming, placement and the moment the copy wakes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using InstantiateTest = Testing::EngineTest;

// A record held by value inside Linker. Its owner reference shows that remapping also reaches
// fields of nested records.
struct Stats {
    ENGINE_TYPE(Stats, void)
    int32_t level = 0;
    Ref<GameObject> owner;
};

// The virtual destructor makes the type polymorphic, which the dynamic_cast in the copy test
// depends on.
struct Save {
    ENGINE_TYPE(Save, void)
    virtual ~Save() = default;
    String id;
};

// Stored through a pointer to Save, so a copy made from the declared type would lose extra.
struct BigSave : Save {
    ENGINE_TYPE(BigSave, Save)
    int32_t extra = 0;
};

enum class Mode { Calm = 0, Angry = 3 };

// An engine object outside every scene (a data object).
class Recipe : public Object {
    ENGINE_TYPE(Recipe, Object)
public:
    int32_t cost = 0;
};

// Carries one field for each kind of data the copy has to handle: references inside and outside
// the tree, a list, a nested record, shared pointers, an enum and text. The tests compare these
// fields between the original and its copy.
class Linker : public MonoBehaviour {
    ENGINE_TYPE(Linker, MonoBehaviour)
public:
    Ref<Linker> self;
    Ref<Transform> child;
    Ref<GameObject> outside;
    std::vector<Ref<Linker>> peers;
    Stats stats;
    std::shared_ptr<Save> save;
    std::shared_ptr<std::vector<int32_t>> numbers;
    Mode mode = Mode::Calm;
    String label;
    // Left out of the member table below on purpose, to show that unregistered fields keep their
    // default in a copy.
    int32_t notSerialized = 0;

    // What Awake saw: the copy is complete before it wakes.
    bool awakeSawCopiedReferences = false;

protected:
    void Awake() override {
        // Holds only if self already points to this copy and child hangs under this copy's
        // transform. If references were remapped after waking, self would still name the original
        // here. An empty self or child gives false without being dereferenced.
        awakeSawCopiedReferences = self.get() == this && child && child->gameObject()->transform()->parent() == transform();
    }
};

// A copy takes over just the fields listed in these tables, so a new field has to be registered
// here to survive Instantiate.
ENGINE_DEFINE_TYPE(Stats, "Testing") {
    type.Field("level", &Stats::level);
    type.Field("owner", &Stats::owner);
}
ENGINE_DEFINE_TYPE(Recipe, "Testing") { type.Field("cost", &Recipe::cost); }
ENGINE_DEFINE_TYPE(Save, "Testing") { type.Field("id", &Save::id); }
// Only the added field is listed; id comes from the table of the base type, and the copy test
// expects both.
ENGINE_DEFINE_TYPE(BigSave, "Testing") { type.Field("extra", &BigSave::extra); }
ENGINE_DEFINE_TYPE(Linker, "Testing") {
    type.Field("self", &Linker::self);
    type.Field("child", &Linker::child);
    type.Field("outside", &Linker::outside);
    type.Field("peers", &Linker::peers);
    type.Field("stats", &Linker::stats);
    type.Field("save", &Linker::save);
    type.Field("numbers", &Linker::numbers);
    type.Field("mode", &Linker::mode);
    type.Field("label", &Linker::label);
}

// Keeps the asset tree alive through root while a test runs; the two Refs give direct access to
// the components to copy or compare.
struct Prefab {
    std::shared_ptr<GameObject> root;
    Ref<Linker> rootLinker;
    Ref<Linker> childLinker;
};

// Prefab [Linker] with child Child [Linker]; the root's fields point inside the
// prefab (self, child, a peer, stats.owner) and outside it (`outside`, a peer).
Prefab MakePrefab(const Ref<GameObject>& outside, const Ref<Linker>& outsideLinker) {
    Prefab p;
    p.root = GameObject::NewAsset("Prefab", {&TypeOf<Linker>()});
    // This shared pointer ends with the function. Child stays reachable afterwards because it was
    // attached to the root.
    auto child = GameObject::NewAsset("Child", {&TypeOf<Linker>()});
    child->transform()->SetParent(p.root->transform());
    child->transform()->localPosition({1, 2, 0});
    p.rootLinker = p.root->GetComponent<Linker>();
    p.childLinker = child->GetComponent<Linker>();
    Linker& l = *p.rootLinker;
    l.self = p.rootLinker;
    l.child = child->transform();
    l.outside = outside;
    // Three cases in one list: a peer inside the tree that must be remapped, one outside that must
    // be kept, and one never set that must stay unset.
    l.peers = {p.childLinker, outsideLinker, Ref<Linker>()};
    l.stats.level = 7;
    l.stats.owner = p.root;
    // Filled in as BigSave before it is assigned to the Save pointer, which hides extra.
    auto save = std::make_shared<BigSave>();
    save->id = "s1";
    save->extra = 42;
    l.save = save;
    l.numbers = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2, 3});
    l.mode = Mode::Angry;
    l.label = "boss";
    // Differs from the default 0, so an accidental copy of this field would be noticed.
    l.notSerialized = 99;
    return p;
}

TEST_F(InstantiateTest, CopiesFieldsRemappingReferencesIntoTheCopy) {
    auto outside = GameObject::New("Outside", {&TypeOf<Linker>()});
    Prefab prefab = MakePrefab(outside, outside->GetComponent<Linker>());

    // Instantiating a component copies its whole GameObject with children and returns the matching
    // component of the copy.
    Ref<Linker> copy = Object::Instantiate(prefab.rootLinker);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), prefab.rootLinker.get());
    // Only the top object gets the suffix; Child keeps its name.
    EXPECT_EQ(copy->gameObject()->name(), "Prefab (Clone)");
    Transform* copyChild = copy->transform()->GetChild(0);
    EXPECT_EQ(copyChild->gameObject()->name(), "Child");
    EXPECT_EQ(copyChild->localPosition(), Vector3(1, 2, 0));

    EXPECT_TRUE(copy->self == copy);
    EXPECT_TRUE(copy->child == copyChild);
    EXPECT_TRUE(copy->outside == outside);
    ASSERT_EQ(copy->peers.size(), 3u);
    EXPECT_TRUE(copy->peers[0] == copyChild->GetComponent<Linker>());
    EXPECT_TRUE(copy->peers[1] == outside->GetComponent<Linker>());
    // Reading a Ref as false does not tell never set from destroyed, so wasSet is checked to show
    // that the empty entry stayed unset.
    EXPECT_FALSE(copy->peers[2].wasSet());
    EXPECT_EQ(copy->stats.level, 7);
    EXPECT_TRUE(copy->stats.owner == copy->gameObject());

    // Records behind pointers are copied deep, keeping their most-derived type.
    ASSERT_TRUE(copy->save);
    // Different addresses prove that the record was duplicated; a shared one would let changes to
    // the copy leak into the prefab.
    EXPECT_NE(copy->save.get(), prefab.rootLinker->save.get());
    auto* big = dynamic_cast<BigSave*>(copy->save.get());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->id, "s1");
    EXPECT_EQ(big->extra, 42);
    ASSERT_TRUE(copy->numbers);
    EXPECT_NE(copy->numbers.get(), prefab.rootLinker->numbers.get());
    EXPECT_EQ(*copy->numbers, (std::vector<int32_t>{1, 2, 3}));

    EXPECT_EQ(copy->mode, Mode::Angry);
    EXPECT_EQ(copy->label, "boss");
    EXPECT_EQ(copy->notSerialized, 0);  // not in the member table

    EXPECT_TRUE(copy->awakeSawCopiedReferences);
    EXPECT_TRUE(copyChild->GetComponent<Linker>()->awakeSawCopiedReferences == false);  // its own fields are empty
    EXPECT_TRUE(prefab.root->isAsset());
    // The copy of an asset becomes a normal scene object, while the prefab stays an asset.
    EXPECT_FALSE(copy->gameObject()->isAsset());
}

TEST_F(InstantiateTest, CopyingAComponentOfAChildCopiesThatObjectAndReturnsTheMatchingComponent) {
    auto outside = GameObject::New("Outside", {&TypeOf<Linker>()});
    Prefab prefab = MakePrefab(outside, outside->GetComponent<Linker>());
    Ref<Linker> copy = Object::Instantiate(prefab.childLinker);
    EXPECT_EQ(copy->gameObject()->name(), "Child (Clone)");
    // The copy starts at the child, so the prefab's root is neither copied nor used as its parent.
    EXPECT_EQ(copy->transform()->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(1, 2, 0));  // the original's world position
    // The two roots are Outside and the copy; the asset tree belongs to no scene and is not
    // counted.
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 2);
}

TEST_F(InstantiateTest, PlacesTheCopyUnderAParentOrAtAPose) {
    auto parent = GameObject::New("Parent");
    parent->transform()->position({10, 0, 0});
    auto original = GameObject::New("Thing");
    original->transform()->position({1, 1, 0});

    auto local = Object::Instantiate(original, parent->transform());
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    // By default the original's local position is kept under the new parent, so the world position
    // becomes 10 + 1 = 11.
    EXPECT_EQ(local->transform()->localPosition(), Vector3(1, 1, 0));
    EXPECT_EQ(local->transform()->position(), Vector3(11, 1, 0));

    auto world = Object::Instantiate(original, parent->transform(), /*instantiateInWorldSpace=*/true);
    // Here the world position is kept, which means a local x of 1 - 10 = -9 under the parent at
    // 10.
    EXPECT_EQ(world->transform()->position(), Vector3(1, 1, 0));

    auto posed = Object::Instantiate(original, Vector3(5, 6, 0), Quaternion::Euler(0, 0, 90), parent->transform());
    // A pose given explicitly is in world space even when a parent is passed, so the parent's
    // offset of 10 is not added.
    EXPECT_EQ(posed->transform()->position(), Vector3(5, 6, 0));
    EXPECT_NEAR(posed->transform()->eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(parent->transform()->childCount(), 3);
}

TEST_F(InstantiateTest, RefusesNullAndDestroyedOriginals) {
    EXPECT_THROW(Object::Instantiate(Ref<GameObject>()), ArgumentException);
    auto go = GameObject::New("G");
    Object::DestroyImmediate(go);
    // The handle was valid once but reads as null after DestroyImmediate, and is refused with the
    // same exception as a handle never set.
    EXPECT_THROW(Object::Instantiate(go), ArgumentException);
}

TEST_F(InstantiateTest, AnAssetCopyUnderAnAssetParentStaysInert) {
    auto outside = GameObject::New("Outside", {&TypeOf<Linker>()});
    Prefab prefab = MakePrefab(outside, outside->GetComponent<Linker>());
    auto holder = GameObject::NewAsset("Holder");
    // The copy takes its kind from the parent: under an asset it becomes an asset too.
    Ref<Linker> nested = Object::Instantiate(prefab.rootLinker, holder->transform());
    EXPECT_TRUE(nested->gameObject()->isAsset());
    EXPECT_FALSE(nested->awakeSawCopiedReferences);  // never woke
    // Remapping belongs to copying and not to waking, so the references are right although Awake
    // never ran.
    EXPECT_TRUE(nested->self == nested);
}

TEST_F(InstantiateTest, ACopyOfADataObjectLivesUntilDestroyed) {
    auto original = std::make_shared<Recipe>();
    original->name("Bread");
    original->cost = 4;
    // The copy is received in a Ref only, so it would be gone after the next frames if the engine
    // did not keep it.
    Ref<Recipe> copy = Object::Instantiate(Ref<Recipe>(original));
    Step(2);
    ASSERT_TRUE(copy);  // nothing but the engine holds it
    EXPECT_EQ(copy->cost, 4);
    EXPECT_EQ(copy->name(), "Bread (Clone)");
    Object::Destroy(copy);
    EXPECT_TRUE(copy);  // until the end of the frame
    // Destroy merely schedules; this frame's end removes the object, and the handle then reads as
    // null.
    Step();
    EXPECT_FALSE(copy);
}

} // namespace
