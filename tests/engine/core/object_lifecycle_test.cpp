// Lifecycle order: waking, activation, enabling, destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Transform.h"
#include "object_probes.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Testing::Journal;
using Testing::LifecycleJournal;
using Testing::ProbeA;
using Testing::ProbeB;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using LifecycleTest = Testing::ProbeTest;

// An asset tree:  Root [A, B]
//                 ├── Left [A]
//                 │   └── Deep [B]
//                 └── Right [B]
std::shared_ptr<GameObject> MakePrefab(bool rootActive = true, bool leftActive = true) {
    // The order in this list is the component order, which the expected journals rely on: A comes
    // before B on the root.
    auto root = GameObject::NewAsset("Root", {&TypeOf<ProbeA>(), &TypeOf<ProbeB>()});
    auto left = GameObject::NewAsset("Left", {&TypeOf<ProbeA>()});
    auto deep = GameObject::NewAsset("Deep", {&TypeOf<ProbeB>()});
    auto right = GameObject::NewAsset("Right", {&TypeOf<ProbeB>()});
    // Left is attached before Right, and this sibling order decides which branch wakes first.
    left->transform()->SetParent(root->transform());
    deep->transform()->SetParent(left->transform());
    right->transform()->SetParent(root->transform());
    // The flags are stored on the asset and carried into its copies, so a copy can start out
    // inactive.
    root->SetActive(rootActive);
    left->SetActive(leftActive);
    return root;
}

// Builds the expected journal for a walk over the tree. All messages of one name come before the
// next name: X and Y with Awake and OnEnable give X:Awake, X:OnEnable, Y:Awake, Y:OnEnable. With a
// single message it describes one pass over the whole tree.
std::vector<std::string> Each(const std::vector<std::string>& who, const std::vector<std::string>& messages) {
    std::vector<std::string> out;
    for (const auto& w : who) {
        for (const auto& m : messages) out.push_back(w + ":" + m);
    }
    return out;
}

// Takes the first list by value, so appending to it leaves the caller's list unchanged.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The expected visiting order of a copied tree: components of an object first, then its children,
// each branch to the bottom before the next sibling.
const std::vector<std::string> kClone = {"Root (Clone).A", "Root (Clone).B", "Left.A", "Deep.B", "Right.B"};

TEST_F(LifecycleTest, AddComponentWakesAtOnceAndStartsInTheNextStartPass) {
    auto go = GameObject::New("Hero");
    go->AddComponent<ProbeA>();
    // No frame has run yet, so Awake and OnEnable must have come from AddComponent itself.
    EXPECT_THAT(Journal(), ElementsAre("Hero.A:Awake", "Hero.A:OnEnable"));
    Step();
    EXPECT_THAT(Journal(), ElementsAre("Hero.A:Awake", "Hero.A:OnEnable", "Hero.A:Start", "Hero.A:Update",
                                       "Hero.A:LateUpdate"));
}

TEST_F(LifecycleTest, InstantiateWakesTheTreeDepthFirstPerObjectInComponentOrder) {
    auto prefab = MakePrefab();
    Object::Instantiate(Ref<GameObject>(prefab));
    // Each component gets Awake and OnEnable together before the next one wakes, so an early
    // OnEnable can run before a later component's Awake.
    EXPECT_THAT(Journal(), ElementsAreArray(Each(kClone, {"Awake", "OnEnable"})));
    Journal().clear();
    Step();
    // A frame works in phases instead: Start for the whole tree, then Update for all, then
    // LateUpdate for all.
    EXPECT_THAT(Journal(), ElementsAreArray(Concat(Each(kClone, {"Start"}),
                                                   Concat(Each(kClone, {"Update"}), Each(kClone, {"LateUpdate"})))));
}

TEST_F(LifecycleTest, AwakeSeesTheWholeTreeActive) {
    // Starts at a value no count can have, so a hook that never ran would fail the test.
    int activeProbes = -1;
    bool deepActive = false;
    ProbeA::onAwake = [&](ProbeA& a) {
        // Left.A runs this hook too; without the return it would overwrite the result with the
        // count of its own subtree.
        if (a.gameObject()->transform()->parent()) return;  // the root's A only
        activeProbes = static_cast<int>(a.GetComponentsInChildren<ProbeB>().size());
        deepActive = a.transform()->Find("Left/Deep")->gameObject()->activeInHierarchy();
    };
    Object::Instantiate(Ref<GameObject>(MakePrefab()));
    // The three are on Root, Deep and Right. They are found although none of them has woken at
    // this moment.
    EXPECT_EQ(activeProbes, 3);
    EXPECT_TRUE(deepActive);
}

TEST_F(LifecycleTest, ABehaviourIsActiveAndEnabledOnlyOnceItsOnEnableRan) {
    // Both start as true and are expected to be false, so the test also fails if the hook is never
    // called.
    bool rootDuringAwake = true;
    bool deepDuringAwake = true;
    ProbeA::onAwake = [&](ProbeA& a) {
        if (a.gameObject()->transform()->parent()) return;  // the root's A only
        rootDuringAwake = a.isActiveAndEnabled();
        deepDuringAwake = a.transform()->Find("Left/Deep")->gameObject()->GetComponent<ProbeB>()->isActiveAndEnabled();
    };
    auto clone = Object::Instantiate(Ref<GameObject>(MakePrefab()));
    EXPECT_FALSE(rootDuringAwake) << "in Awake, before its OnEnable";
    EXPECT_FALSE(deepDuringAwake) << "active in the hierarchy, but not reached yet";
    // Once Instantiate has returned, the same query on Deep gives true, because its OnEnable has
    // run by then.
    EXPECT_TRUE(clone->transform()->Find("Left/Deep")->gameObject()->GetComponent<ProbeB>()->isActiveAndEnabled());
}

TEST_F(LifecycleTest, InactiveCopyWakesOnlyWhenActivated) {
    auto clone = Object::Instantiate(Ref<GameObject>(MakePrefab(/*rootActive=*/false)));
    EXPECT_THAT(Journal(), IsEmpty());
    EXPECT_FALSE(clone->activeSelf());
    // Passing frames must not wake an inactive object; only SetActive does.
    Step(2);
    EXPECT_THAT(Journal(), IsEmpty());
    clone->SetActive(true);
    EXPECT_THAT(Journal(), ElementsAreArray(Each(kClone, {"Awake", "OnEnable"})));
}

TEST_F(LifecycleTest, ActivatingANeverAwokenChildRunsAwakeBeforeOnEnable) {
    auto clone = Object::Instantiate(Ref<GameObject>(MakePrefab(true, /*leftActive=*/false)));
    EXPECT_THAT(Journal(), ElementsAreArray(Each({"Root (Clone).A", "Root (Clone).B", "Right.B"}, {"Awake", "OnEnable"})));
    Journal().clear();
    Transform* left = clone->transform()->Find("Left");
    // Deep's own flag is on, but an inactive ancestor is enough to make it inactive in the
    // hierarchy.
    EXPECT_FALSE(left->Find("Deep")->gameObject()->activeInHierarchy());
    left->gameObject()->SetActive(true);
    // Activating Left also reaches Deep, and each of them gets its overdue Awake first.
    EXPECT_THAT(Journal(), ElementsAreArray(Each({"Left.A", "Deep.B"}, {"Awake", "OnEnable"})));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesItsTreeAndReactivationDoesNotAwakeAgain) {
    auto clone = Object::Instantiate(Ref<GameObject>(MakePrefab()));
    Journal().clear();
    clone->SetActive(false);
    EXPECT_THAT(Journal(), ElementsAreArray(Each(kClone, {"OnDisable"})));
    GameObject* deep = clone->transform()->Find("Left/Deep")->gameObject();
    // Deactivating an ancestor does not touch the own flag of its descendants, so reactivating it
    // can restore them as they were.
    EXPECT_TRUE(deep->activeSelf());
    EXPECT_FALSE(deep->activeInHierarchy());
    EXPECT_FALSE(deep->GetComponent<ProbeB>()->isActiveAndEnabled());
    Step();
    // The journal was not cleared before the step, so an unchanged list shows that the frame added
    // nothing.
    EXPECT_THAT(Journal(), ElementsAreArray(Each(kClone, {"OnDisable"})));  // no Start or Update while inactive
    Journal().clear();
    clone->SetActive(true);
    // Awake runs once in a lifetime; only OnEnable repeats.
    EXPECT_THAT(Journal(), ElementsAreArray(Each(kClone, {"OnEnable"})));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameThenDisablesAndDestroysTheTree) {
    auto clone = Object::Instantiate(Ref<GameObject>(MakePrefab()));
    // Gets Start out of the way first, so that the journal below holds only Update, LateUpdate and
    // the destruction.
    Step();
    Journal().clear();
    auto deepProbe = clone->transform()->Find("Left/Deep")->GetComponent<ProbeB>();
    Object::Destroy(clone);
    EXPECT_TRUE(clone);  // only scheduled
    EXPECT_TRUE(clone->destroyScheduled());
    Step();
    // The doomed tree still plays its last frame in full. Then OnDisable runs over the whole tree
    // before the first OnDestroy, so no component is destroyed while a later one is still enabled.
    EXPECT_THAT(Journal(), ElementsAreArray(Concat(Concat(Each(kClone, {"Update"}), Each(kClone, {"LateUpdate"})),
                                                   Concat(Each(kClone, {"OnDisable"}), Each(kClone, {"OnDestroy"})))));
    EXPECT_FALSE(clone);
    EXPECT_TRUE(clone == nullptr);
    EXPECT_FALSE(deepProbe);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);
}

// Reads, in its OnDestroy, whether another object of the same pass is still there.
class Witness : public MonoBehaviour {
public:
    Ref<Object> other;
    bool otherAliveInOnDestroy = false;

protected:
    // Converting the Ref to bool asks whether the engine still counts the object as alive, not
    // whether its memory exists.
    void OnDestroy() override { otherAliveInOnDestroy = static_cast<bool>(other); }
};

TEST_F(LifecycleTest, ObjectsOfOnePassReadAsNullOnlyAfterAllItsCallbacks) {
    auto x = GameObject::New("X")->AddComponent<Witness>();
    auto y = GameObject::New("Y")->AddComponent<Witness>();
    // Each points to the other, so whichever is destroyed second would notice if the first already
    // read as null.
    x->other = Ref<GameObject>(y->gameObject());
    y->other = Ref<GameObject>(x->gameObject());
    Object::Destroy(x->gameObject());
    Object::Destroy(y->gameObject());
    // The handles read as null after the step, so the results have to be read through raw
    // pointers, which the locks below keep valid.
    Witness* rawX = x.get();
    Witness* rawY = y.get();
    auto keepX = x.lock();  // memory only, to read the results afterwards
    auto keepY = y.lock();
    Step();
    EXPECT_FALSE(x);
    EXPECT_TRUE(rawX->otherAliveInOnDestroy);
    EXPECT_TRUE(rawY->otherAliveInOnDestroy);
}

TEST_F(LifecycleTest, DestroyImmediateInItsOwnAwakeSkipsOnEnable) {
    ProbeA::onAwake = [](ProbeA& a) { Object::DestroyImmediate(a.gameObject()); };
    auto go = GameObject::New("Duplicate");
    auto a = go->AddComponent<ProbeA>();
    // There is no OnDisable, because OnEnable never ran: the two messages come as a pair or not at
    // all.
    EXPECT_THAT(Journal(), ElementsAre("Duplicate.A:Awake", "Duplicate.A:OnDestroy"));
    EXPECT_FALSE(a);
    // The handle is returned although the component died during AddComponent. It reads as null but
    // still remembers that it once pointed to something.
    EXPECT_TRUE(a.wasSet());
    EXPECT_FALSE(go);
    Step();
    EXPECT_THAT(Journal(), ElementsAre("Duplicate.A:Awake", "Duplicate.A:OnDestroy"));
}

TEST_F(LifecycleTest, DestroyImmediateOfTheRootInAwakeStopsTheRestOfTheCopyWaking) {
    ProbeA::onAwake = [](ProbeA& a) {
        // The check for a parent limits this to the root; Left.A would otherwise destroy its own
        // object as well if it woke.
        if (!a.transform()->parent()) Object::DestroyImmediate(a.gameObject());
    };
    auto clone = Object::Instantiate(Ref<GameObject>(MakePrefab()));
    // Root.B and everything below never wake, and since they had no Awake they get no OnDestroy
    // either.
    EXPECT_THAT(Journal(), ElementsAre("Root (Clone).A:Awake", "Root (Clone).A:OnDestroy"));
    EXPECT_FALSE(clone);
}

TEST_F(LifecycleTest, DestroyInAwakeOnlySchedules) {
    bool aliveAfterDestroy = false;
    ProbeA::onAwake = [&](ProbeA& a) {
        Object::Destroy(a.gameObject());
        // A fresh Ref is made from the raw pointer to test the object right after Destroy, still
        // inside Awake.
        aliveAfterDestroy = static_cast<bool>(Ref<GameObject>(a.gameObject()));
    };
    auto a = GameObject::New("Duplicate")->AddComponent<ProbeA>();
    EXPECT_TRUE(aliveAfterDestroy);
    EXPECT_TRUE(a);
    Step();
    EXPECT_FALSE(a);
    // Being scheduled does not stop the component: it is enabled and started before the end of the
    // frame removes it. Update and LateUpdate are not part of the list compared here.
    EXPECT_THAT(LifecycleJournal(), ElementsAre("Duplicate.A:Awake", "Duplicate.A:OnEnable", "Duplicate.A:Start",
                                                "Duplicate.A:OnDisable", "Duplicate.A:OnDestroy"));
}

// Its OnEnable leaves a mark, to show whether waking goes on after Awake has thrown.
class ThrowingAwake : public MonoBehaviour {
protected:
    void Awake() override { throw InvalidOperationException("awake failed"); }
    void OnEnable() override { Journal().push_back("OnEnable"); }
};

TEST_F(LifecycleTest, AComponentWhoseAwakeThrowsIsStillReturnedAndTheFailureLogged) {
    Testing::LogCapture log;
    auto go = GameObject::New("G");
    auto c = go->AddComponent<ThrowingAwake>();
    ASSERT_TRUE(c);
    // The exception must not reach the caller of AddComponent; it is caught on the way and turned
    // into one log entry.
    ASSERT_EQ(log.Count(LogType::Exception), 1);
    EXPECT_EQ(log.entries()[0].condition, "InvalidOperationException: awake failed");
    // The entry names the failing component, so the message can be traced to its object.
    EXPECT_EQ(log.entries()[0].context, c.get());
    // A failed Awake neither disables the component nor skips its OnEnable.
    EXPECT_THAT(Journal(), ElementsAre("OnEnable"));

    auto prefab = GameObject::NewAsset("P", {&TypeOf<ThrowingAwake>()});
    auto copy = Object::Instantiate(prefab->GetComponent<ThrowingAwake>());
    EXPECT_TRUE(copy);
    // The count is cumulative: one failure from AddComponent and one from the copy. Adding the
    // component to the asset logged nothing, as assets do not wake.
    EXPECT_EQ(log.Count(LogType::Exception), 2);
}

TEST_F(LifecycleTest, EnabledSwitchesRunOnEnableAndOnDisableAndStartWaitsForTheFirstEnable) {
    auto go = GameObject::New("G");
    auto a = go->AddComponent<ProbeA>();
    // Disabled before its first frame, so Start is still pending.
    a->enabled(false);
    Step(2);
    EXPECT_THAT(Journal(), ElementsAre("G.A:Awake", "G.A:OnEnable", "G.A:OnDisable"));
    a->enabled(false);  // no change, no message
    a->enabled(true);
    Step();
    // The late Start comes in the first frame after enabling, ahead of Update, and the repeated
    // disable above has left no entry.
    EXPECT_THAT(Journal(), ElementsAre("G.A:Awake", "G.A:OnEnable", "G.A:OnDisable", "G.A:OnEnable", "G.A:Start",
                                       "G.A:Update", "G.A:LateUpdate"));
}

TEST_F(LifecycleTest, ADisabledComponentAwakesWithItsObjectButGetsNoOnEnable) {
    auto prefab = GameObject::NewAsset("P", {&TypeOf<ProbeA>(), &TypeOf<ProbeB>()});
    prefab->GetComponent<ProbeA>()->enabled(false);
    auto clone = Object::Instantiate(Ref<GameObject>(prefab));
    // Awake depends on the object being active, not on the component's own switch, so A gets it
    // while disabled; OnEnable needs both.
    EXPECT_THAT(Journal(), ElementsAre("P (Clone).A:Awake", "P (Clone).B:Awake", "P (Clone).B:OnEnable"));
    EXPECT_FALSE(clone->GetComponent<ProbeA>()->enabled());
    EXPECT_FALSE(clone->GetComponent<ProbeA>()->isActiveAndEnabled());
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesItsObject) {
    auto go = GameObject::New("G", {&TypeOf<ProbeA>(), &TypeOf<ProbeB>()});
    Step();
    Journal().clear();
    auto b = go->GetComponent<ProbeB>();
    Object::Destroy(b);
    Step();
    // A goes on running in this frame, but its Update and LateUpdate do not appear in this list,
    // which holds only the removal of B.
    EXPECT_THAT(LifecycleJournal(), ElementsAre("G.B:OnDisable", "G.B:OnDestroy"));
    EXPECT_FALSE(b);
    EXPECT_TRUE(go);
    EXPECT_FALSE(go->GetComponent<ProbeB>());
    // The transform counts as a component, so two remain.
    EXPECT_EQ(go->GetComponentCount(), 2);  // transform and A
    Journal().clear();
    Step();
    EXPECT_THAT(Journal(), ElementsAre("G.A:Update", "G.A:LateUpdate"));
}

TEST_F(LifecycleTest, DestroyAfterADelayCountsScaledTime) {
    auto go = GameObject::New("G");
    Object::Destroy(go, 0.1f);
    // The flag is not raised while the delay is still running.
    EXPECT_FALSE(go->destroyScheduled());
    // Five frames make 5/60, about 0.083 s, which is short of the delay.
    Step(5);
    EXPECT_TRUE(go);
    Step();  // 6 frames of 1/60 s reach 0.1 s
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, DestroyingATransformIsRefused) {
    Testing::LogCapture log;
    auto go = GameObject::New("G");
    Object::Destroy(go->transform());
    Object::DestroyImmediate(go->transform());
    Step();
    EXPECT_TRUE(go);
    EXPECT_TRUE(go->transform()->IsAlive());
    // One error for each of the two calls. The refusal is logged instead of thrown, and the object
    // keeps its transform.
    EXPECT_EQ(log.Count(LogType::Error), 2);
}

// --- required components

class Dependency : public MonoBehaviour {
    ENGINE_TYPE(Dependency, MonoBehaviour)
protected:
    void Awake() override { Journal().push_back("Dependency:Awake"); }
};

// Records in Awake whether its requirement was already attached, which tells apart the right order
// of adding from the wrong one.
class Needy : public MonoBehaviour {
    ENGINE_TYPE(Needy, MonoBehaviour)
protected:
    void Awake() override {
        Journal().push_back(GetComponent<Dependency>() ? "Needy:Awake with dependency" : "Needy:Awake alone");
    }
};

// Adds nothing of its own, so any requirement it has must come from Needy.
class Needier : public Needy {
    ENGINE_TYPE(Needier, Needy)
};

ENGINE_DEFINE_TYPE(Dependency, "Testing") {}
// Declares the requirement in the type's table, where AddComponent can find it before creating the
// component.
ENGINE_DEFINE_TYPE(Needy, "Testing") { type.Requires<Dependency>(); }
ENGINE_DEFINE_TYPE(Needier, "Testing") {}

TEST_F(LifecycleTest, RequiredComponentsAreAddedFirstAndOnlyWhenMissing) {
    auto go = GameObject::New("G");
    auto needy = go->AddComponent<Needy>();
    EXPECT_THAT(Journal(), ElementsAre("Dependency:Awake", "Needy:Awake with dependency"));
    // Transform, Dependency and Needy, in this order; index 0 is the transform.
    ASSERT_EQ(go->GetComponentCount(), 3);
    EXPECT_EQ(go->GetComponentAtIndex(1), go->GetComponent<Dependency>().get());
    EXPECT_EQ(go->GetComponentAtIndex(2), needy.get());

    go->AddComponent<Needier>();  // inherits the requirement, which is already met
    // One Dependency serves both components, so adding Needier must not create a second.
    EXPECT_EQ(go->GetComponents<Dependency>().size(), 1u);
}

TEST_F(LifecycleTest, AddingAComponentToAnInactiveObjectWaitsForActivation) {
    auto go = GameObject::New("G");
    go->SetActive(false);
    go->AddComponent<ProbeA>();
    EXPECT_THAT(Journal(), IsEmpty());
    go->SetActive(true);
    // Both messages were held back until activation and then ran in their usual order.
    EXPECT_THAT(Journal(), ElementsAre("G.A:Awake", "G.A:OnEnable"));
}

TEST_F(LifecycleTest, AssetTreesNeverWake) {
    auto prefab = MakePrefab();
    // Even a component added later to an asset stays asleep, unlike one added to an active scene
    // object.
    prefab->AddComponent<ProbeA>();
    Step(3);
    EXPECT_THAT(Journal(), IsEmpty());
    // The root's own flag is on, but an asset is never active in the hierarchy.
    EXPECT_FALSE(prefab->activeInHierarchy());
    EXPECT_TRUE(prefab->isAsset());
    EXPECT_FALSE(prefab->scene().IsValid());
}

TEST_F(LifecycleTest, StopPlayDestroysEverythingIncludingPersistentObjects) {
    auto keep = GameObject::New("Keep", {&TypeOf<ProbeA>()});
    // Keep is created first but ends last: marking it persistent takes it out of the group of
    // ordinary scene objects.
    Object::DontDestroyOnLoad(keep);
    GameObject::New("Scene", {&TypeOf<ProbeB>()});
    Step();
    Journal().clear();
    PlayerLoop::StopPlay();
    // StopPlay does its work at once, with no further step. The scene's object is disabled and
    // destroyed completely before the persistent one, so persistent objects are still there while
    // scene objects clean up.
    EXPECT_THAT(Journal(), ElementsAre("Scene.B:OnDisable", "Scene.B:OnDestroy", "Keep.A:OnDisable", "Keep.A:OnDestroy"));
    EXPECT_FALSE(keep);
    EXPECT_FALSE(Application::isPlaying());
    PlayerLoop::BeginPlay();  // for the fixture's own stop
}

} // namespace
