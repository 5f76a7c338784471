// KeSingleton<T> (found in the scene, duplicates removed) and
// SingletonManager<T> (made on first use, persistent, with a prefab path).
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/PropertyAttribute.h"
#include "engine/core/SceneManager.h"
#include "game/core/KeSingleton.h"
#include "game/core/PrefabAttribute.h"
#include "game/core/SingletonManager.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using DM::KeSingleton;
using DM::SingletonManager;

class Lens : public KeSingleton<Lens> {
public:
    int woke = 0;

protected:
    void Awake() override {
        // The base decides here whether this object is the instance or a duplicate. It cannot end
        // the derived Awake, so the line after it runs in either case.
        KeSingleton::Awake();
        ++woke;  // runs on a duplicate too, in the frame it is removed
    }
};

// One type per kind of test: SingletonManager<T> keeps its state per type, and a prefab path
// attached to a type stays attached, so Clock and Mixer must remain without one.
class Clock : public SingletonManager<Clock> {};
class Jukebox : public SingletonManager<Jukebox> {};
class Mixer : public SingletonManager<Mixer> {};
class Tuner : public SingletonManager<Tuner> {};
class Empty : public MonoBehaviour {};

class Singletons : public Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }
    // Registers the scene and loads it; the Step carries the change out, so old objects are gone
    // and the builder has run on return.
    static void SwitchScene(const char* name, std::function<void(Scene)> builder) {
        SceneManager::Register({name, -1, String("scenes/") + name, std::move(builder)});
        SceneManager::LoadScene(name);
        Step();
    }
};

TEST_F(Singletons, OfTwoPlacedObjectsExactlyOneSurvivesTheFrame) {
    auto a = GameObject::New("a")->AddComponent<Lens>();
    auto b = GameObject::New("b")->AddComponent<Lens>();
    EXPECT_EQ(Lens::I(), a);
    EXPECT_EQ(b->woke, 1) << "the duplicate's own wake-up code still ran";
    EXPECT_TRUE(b) << "removed at the end of the frame";
    Step();
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(Object::FindObjectsOfType<Lens>().size(), 1u);
    // The duplicate's destruction must not clear the stored instance, since that belongs to the
    // other object.
    EXPECT_EQ(Lens::I(), a) << "removing the duplicate leaves the survivor reachable";
}

TEST_F(Singletons, DuplicateTakesItsWholeGameObject) {
    auto first = GameObject::New("first")->AddComponent<Lens>();
    auto holder = GameObject::New("holder");
    // An unrelated component next to the duplicate, used to show that the object is removed and
    // not just the Lens.
    auto other = holder->AddComponent<Empty>();
    holder->AddComponent<Lens>();
    Step();
    EXPECT_FALSE(holder);
    EXPECT_FALSE(other);
    EXPECT_TRUE(first);
}

TEST_F(Singletons, WithoutAnInstanceEveryAccessSearchesAgain) {
    // An empty result must not be remembered, or the last access in this test would miss the
    // object that has become active by then.
    EXPECT_FALSE(Lens::I());
    auto go = GameObject::New("late");
    go->SetActive(false);
    auto late = go->AddComponent<Lens>();
    EXPECT_FALSE(Lens::I()) << "inactive objects are not found";
    go->SetActive(true);
    EXPECT_EQ(Lens::I(), late);
}

TEST_F(Singletons, AfterASceneChangeTheNewScenesObjectIsReturned) {
    Ref<Lens> old;
    SwitchScene("one", [&](Scene) { old = GameObject::New("cam")->AddComponent<Lens>(); });
    ASSERT_EQ(Lens::I(), old);
    Ref<Lens> fresh;
    SwitchScene("two", [&](Scene) { fresh = GameObject::New("cam")->AddComponent<Lens>(); });
    EXPECT_FALSE(old);
    // The instance found in scene one was destroyed with that scene, so the stored reference has
    // to be replaced and not returned.
    EXPECT_EQ(Lens::I(), fresh);
}

TEST_F(Singletons, ManagerMakesOnePersistentNamedInstance) {
    Ref<Clock> clock = Clock::I();
    ASSERT_TRUE(clock);
    EXPECT_EQ(Clock::Instance(), clock);
    EXPECT_EQ(clock->name(), "Singleton " + TypeOf<Clock>().FullName());
    EXPECT_TRUE(clock->gameObject()->isPersistent());
    SwitchScene("next", [](Scene) {});
    EXPECT_TRUE(clock) << "survives scene loads";
    EXPECT_EQ(Clock::I(), clock);
}

TEST_F(Singletons, ManagerCreatesNothingOnceItsObjectIsDestroyed) {
    Ref<Clock> clock = Clock::I();
    // Destruction takes effect during the Step. From then on an access gives an empty reference
    // instead of making a new manager, so late callers cannot bring it back.
    Object::Destroy(Ref<Object>(clock->gameObject()));
    Step();
    EXPECT_FALSE(Clock::I());
    EXPECT_TRUE(Clock::isShuttingDown());
    EXPECT_TRUE(Object::FindObjectsOfType<Clock>().empty()) << "nothing new was made";
}

TEST_F(Singletons, StateBelongsToOnePlay) {
    Ref<Clock> clock = Clock::I();
    Object::Destroy(Ref<Object>(clock->gameObject()));
    Step();
    // Confirms that the flag is in force first; otherwise the check after the restart would prove
    // nothing.
    ASSERT_FALSE(Clock::I());
    PlayerLoop::StopPlay();
    PlayerLoop::BeginPlay();
    EXPECT_TRUE(Clock::I()) << "a new play starts without the shutting-down flag";
}

TEST_F(Singletons, ManagerNeverAdoptsAPlacedObjectAndIgnoresItsEnd) {
    auto placed = GameObject::New("placed")->AddComponent<Mixer>();
    // A Mixer already exists, yet the access makes its own, so two are alive until the placed one
    // is destroyed.
    Ref<Mixer> made = Mixer::I();
    EXPECT_NE(made, placed);
    Object::Destroy(Ref<Object>(placed->gameObject()));
    Step();
    EXPECT_FALSE(Mixer::isShuttingDown()) << "only the registered instance's end counts";
    EXPECT_EQ(Mixer::I(), made);
}

class PrefabSingletons : public Singletons {
protected:
    void SetUp() override {
        Singletons::SetUp();
        AssetDatabase::Clear();
        CatalogueEntry good;
        good.address = "singletons/jukebox";
        good.type = "Engine.GameObject";
        // The prefab attribute names this resource path, not the catalogue address above it.
        good.resource = "Singletons/Jukebox";
        good.factory = [] { return std::shared_ptr<Object>(GameObject::NewAsset("JukeboxPrefab", {&TypeOf<Jukebox>()})); };
        AssetDatabase::AddAsset(good);
        CatalogueEntry bare;
        bare.address = "singletons/bare";
        bare.type = "Engine.GameObject";
        bare.resource = "Singletons/Bare";
        bare.factory = [] { return std::shared_ptr<Object>(GameObject::NewAsset("Bare", {&TypeOf<Empty>()})); };
        AssetDatabase::AddAsset(bare);
    }
    // Attached paths outlive a test, so the static list lets each type be attached once per run. A
    // later call for the same type does nothing, even with another path: the first path stays.
    static void Attach(const TypeInfo& type, const char* path) {
        static std::vector<const TypeInfo*> attached;
        for (const TypeInfo* t : attached)
            if (t == &type) return;
        attached.push_back(&type);
        MemberAttributes::Attach<AttributeTargets::Class>(type, "", DM::PrefabAttribute(path));
    }
};

TEST_F(PrefabSingletons, TheInstanceIsACopyOfThePrefab) {
    Attach(TypeOf<Jukebox>(), "Singletons/Jukebox");
    Ref<Jukebox> box = Jukebox::I();
    ASSERT_TRUE(box);
    // The copy is renamed, so the prefab's own name JukeboxPrefab does not show.
    EXPECT_EQ(box->name(), "Singleton " + TypeOf<Jukebox>().FullName());
    EXPECT_TRUE(box->gameObject()->isPersistent());
    EXPECT_EQ(Jukebox::I(), box);
}

TEST_F(PrefabSingletons, AMissingPrefabThrowsAndTheNextAccessTriesAgain) {
    Attach(TypeOf<Tuner>(), "Singletons/Nowhere");
    try {
        Tuner::I();
        FAIL() << "no prefab";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().str().find("Singletons/Nowhere"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().str().find(TypeOf<Tuner>().FullName().str()), std::string::npos) << e.Message();
    }
    // A failed creation stores no instance and does not count as shutting down, so the second
    // access fails in the same way instead of returning an empty reference.
    EXPECT_THROW(Tuner::I(), Exception) << "still empty, so it tries again";
    EXPECT_FALSE(Tuner::isShuttingDown());
}

// Needs a type of its own, because Attach would ignore a second path for Jukebox or Tuner.
class Radio : public SingletonManager<Radio> {};

TEST_F(PrefabSingletons, APrefabWithoutTheComponentThrowsAndLeavesItsCopy) {
    Attach(TypeOf<Radio>(), "Singletons/Bare");
    try {
        Radio::I();
        FAIL() << "no component";
    } catch (const Exception& e) {
        EXPECT_NE(e.Message().str().find("has no"), std::string::npos) << e.Message();
    }
    // The prefab is copied before its component is looked for, so the copy is already in the scene
    // when the exception is thrown. The prefab asset itself is not counted.
    EXPECT_EQ(Object::FindObjectsOfType<Empty>().size(), 1u) << "the copy stays in the scene";
}

} // namespace
