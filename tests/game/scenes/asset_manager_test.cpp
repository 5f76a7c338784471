// AssetManager: one entry and one load per key, groups that hold keys once,
// release when the last group goes, failed loads that stay cached, and the
// instantiate and sequence forms.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "game/core/AssetManager.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using DM::AssetGroup;
using DM::AssetLoadException;
using DM::AssetManager;

class Beast : public MonoBehaviour {};
class Other : public MonoBehaviour {};

// Given to text/a alone, so that one asset can be asked for by address and by guid.
constexpr const char* kGuid = "0123456789abcdef0123456789abcdef";

class AssetManagerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AssetDatabase::Clear();
        for (const char* address : {"text/a", "text/b", "text/c"}) {
            CatalogueEntry entry;
            entry.address = address;
            if (String(address) == "text/a") entry.guid = kGuid;
            entry.type = "Engine.TextAsset";
            // Each factory holds its own copy of the address and uses it as the asset's text, so a
            // test can read from the text which entry was loaded.
            String text = address;
            entry.factory = [text] { return std::shared_ptr<Object>(std::make_shared<TextAsset>(text)); };
            AssetDatabase::AddAsset(entry);
        }
        CatalogueEntry beast;
        beast.address = "prefabs/beast";
        beast.type = "Engine.GameObject";
        // The prefab carries Beast and not Other, which gives the instantiate tests one component
        // that is found and one that is missing.
        beast.factory = [] { return std::shared_ptr<Object>(GameObject::NewAsset("Beast", {&TypeOf<Beast>()})); };
        AssetDatabase::AddAsset(beast);
        manager = AssetManager::I();
    }
    void TearDown() override {
        // The engine goes down before the catalogue is emptied, so assets are still registered
        // while the manager and its objects are taken apart.
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }

    // Counts the groups that hold the key, not the requests made for it. The key must be in the
    // cache, because the entry is dereferenced directly.
    int GroupCount(const char* key) { return manager->assets.Get(key)->groupCount; }

    Ref<AssetManager> manager;
};

TEST_F(AssetManagerTest, TheManagerIsOnePersistentObject) {
    EXPECT_EQ(AssetManager::I(), manager);
    EXPECT_TRUE(manager->gameObject()->isPersistent());
    EXPECT_EQ(manager->name(), AssetManager::ObjectName);
}

TEST_F(AssetManagerTest, TwoRequestsInFlightShareOneLoadAndOneEntry) {
    Task<Ref<TextAsset>> first = manager->Load<TextAsset>("text/a", AssetGroup::Battle, "first");
    // Asked for before any Step, so the first load is still running. The second request has to
    // join the existing entry, and being in the same group it must not raise the group count.
    Task<Ref<TextAsset>> second = manager->Load<TextAsset>("text/a", AssetGroup::Battle, "second");
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(manager->assets.Count(), 1);
    EXPECT_EQ(GroupCount("text/a"), 1) << "a key counts once per group";
    // One frame finishes a load in these tests; until then the tasks stay incomplete.
    Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), second.Result());
    EXPECT_EQ(first.Result()->text(), "text/a");
    EXPECT_EQ(AssetDatabase::LoadCount("text/a"), 1);

    // No Step follows this call, so the task must be complete when it is returned.
    Task<Ref<TextAsset>> later = manager->Load<TextAsset>("text/a", AssetGroup::Battle);
    EXPECT_TRUE(later.IsCompletedSuccessfully()) << "a loaded key gives a finished task";
    EXPECT_EQ(AssetDatabase::LoadCount("text/a"), 1);
}

// Here text/a is held by Battle and Dialogue, text/b by Battle alone. Unloading Dialogue takes
// text/a from 2 to 1 and releases nothing, hence 0. Unloading Battle takes both keys to 0, hence
// 2. Unload therefore returns the number of entries released, not the number of keys the group
// held.
TEST_F(AssetManagerTest, AnAssetIsReleasedWhenItsLastGroupIsUnloaded) {
    Discard(manager->Load<TextAsset>("text/a", AssetGroup::Battle));
    Discard(manager->Load<TextAsset>("text/a", AssetGroup::Dialogue));
    Discard(manager->Load<TextAsset>("text/b", AssetGroup::Battle));
    Step();
    EXPECT_EQ(GroupCount("text/a"), 2);
    EXPECT_EQ(manager->Unload(AssetGroup::Dialogue), 0);
    EXPECT_TRUE(AssetDatabase::IsLoaded("text/a"));
    EXPECT_EQ(GroupCount("text/a"), 1);
    EXPECT_EQ(manager->Unload(AssetGroup::Battle), 2) << "the battle list survived the dialogue unload";
    EXPECT_FALSE(AssetDatabase::IsLoaded("text/a"));
    EXPECT_FALSE(AssetDatabase::IsLoaded("text/b"));
    EXPECT_EQ(manager->assets.Count(), 0);

    EXPECT_EQ(manager->Unload(AssetGroup::Battle), 0) << "a second unload does nothing";
    EXPECT_EQ(manager->Unload(AssetGroup::RegionMap), 0) << "a group never used";

    Task<Ref<TextAsset>> again = manager->Load<TextAsset>("text/a", AssetGroup::Battle);
    Step();
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    // The load count belongs to the catalogue and is not reset by a release, so the second load
    // brings it to 2.
    EXPECT_EQ(AssetDatabase::LoadCount("text/a"), 2) << "a released asset loads afresh";
}

TEST_F(AssetManagerTest, GroupNoneThrowsAtTheCallAndCachesNothing) {
    // The exception has to leave the call itself; had it been stored in the task, Discard would
    // drop it and EXPECT_THROW would fail.
    EXPECT_THROW(Discard(manager->Load<TextAsset>("text/a", AssetGroup::None, "tester")), AssetLoadException);
    EXPECT_EQ(manager->assets.Count(), 0);
    EXPECT_EQ(manager->groups.Count(), 0);
    // A frame is run so that a load started by mistake would show up in the count below.
    Step();
    EXPECT_EQ(AssetDatabase::LoadCount("text/a"), 0);
}

TEST_F(AssetManagerTest, AKeyRequestedAsAnotherTypeThrowsNamingBoth) {
    // Asking for the prefab as a TextAsset does not throw here: the call records the type, and the
    // content would be judged when the load ends. No Step runs, so the clash below is between two
    // requested types, not between a request and the real asset.
    Discard(manager->Load<TextAsset>("prefabs/beast", AssetGroup::Battle));
    try {
        Discard(manager->Load<GameObject>("prefabs/beast", AssetGroup::HomeBase, "tester"));
        FAIL() << "type clash";
    } catch (const AssetLoadException& e) {
        const std::string message = e.Message().str();
        EXPECT_NE(message.find("TextAsset"), std::string::npos) << message;
        EXPECT_NE(message.find("GameObject"), std::string::npos) << message;
        EXPECT_NE(message.find("tester"), std::string::npos) << message;
    }
    // The type must be checked before the key joins a group. Otherwise the refused request would
    // leave a HomeBase list behind and a group count of 2.
    EXPECT_FALSE(manager->groups.ContainsKey(AssetGroup::HomeBase)) << "the cache is unchanged";
    EXPECT_EQ(GroupCount("prefabs/beast"), 1);
}

TEST_F(AssetManagerTest, AFailedLoadStaysCachedUntilItsGroupsAreUnloaded) {
    // Has to be set before the request, since the load starts at the call.
    AssetDatabase::InjectFailure("text/a", "disk on fire");
    Task<Ref<TextAsset>> first = manager->Load<TextAsset>("text/a", AssetGroup::Battle, "the beast set-up");
    Step();
    ASSERT_TRUE(first.IsFaulted());
    try {
        // Rethrown to reach the typed exception. An exception of another type would pass the catch
        // and fail the test.
        std::rethrow_exception(first.Exception());
    } catch (const AssetLoadException& e) {
        const std::string message = e.Message().str();
        for (const char* part : {"the beast set-up", "text/a", "TextAsset", "disk on fire"})
            EXPECT_NE(message.find(part), std::string::npos) << part << " in " << message;
    }

    // Faulted with no Step in between, because the cached entry hands out its finished task. The
    // request still joins Dialogue, so the entry now has two groups.
    Task<Ref<TextAsset>> second = manager->Load<TextAsset>("text/a", AssetGroup::Dialogue);
    EXPECT_TRUE(second.IsFaulted()) << "the same failed task";
    Step();
    EXPECT_EQ(AssetDatabase::LoadCount("text/a"), 1) << "no new load";

    // Waiting on a group that holds a failed entry passes the failure on instead of returning a
    // count.
    Task<int32_t> wait = manager->WaitUntilLoaded(AssetGroup::Dialogue);
    EXPECT_TRUE(wait.IsFaulted());

    // The failed entry follows the same counting as a loaded one: Battle takes it from 2 groups to
    // 1 and returns 0, Dialogue takes it to 0 and returns 1.
    EXPECT_EQ(manager->Unload(AssetGroup::Battle), 0);
    EXPECT_EQ(manager->Unload(AssetGroup::Dialogue), 1) << "a failed entry counts on its last unload";
    AssetDatabase::ClearFailure("text/a");
    // Both steps before this are needed: the unloads drop the cached failure, and clearing the
    // injected error lets the new load succeed. The load count goes from 1 to 2.
    Task<Ref<TextAsset>> retry = manager->Load<TextAsset>("text/a", AssetGroup::Battle);
    Step();
    EXPECT_TRUE(retry.IsCompletedSuccessfully());
    EXPECT_EQ(AssetDatabase::LoadCount("text/a"), 2);
}

// An entry is counted by the first wait that reports it. The waits on Battle give 2 for text/a and
// text/b, then 0, then 1 after text/c has joined the group.
TEST_F(AssetManagerTest, WaitUntilLoadedReportsEachEntryOnce) {
    Discard(manager->Load<TextAsset>("text/a", AssetGroup::Battle));
    Discard(manager->Load<TextAsset>("text/b", AssetGroup::Battle));
    Task<int32_t> first = manager->WaitUntilLoaded(AssetGroup::Battle);
    EXPECT_FALSE(first.IsCompleted()) << "waits for the loads";
    Step();
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(first.Result(), 2);
    Task<int32_t> second = manager->WaitUntilLoaded(AssetGroup::Battle);
    // Read without a Step, so a wait with nothing new to report must finish at the call.
    EXPECT_EQ(second.Result(), 0);
    Discard(manager->Load<TextAsset>("text/c", AssetGroup::Battle));
    Task<int32_t> third = manager->WaitUntilLoaded(AssetGroup::Battle);
    Step();
    EXPECT_EQ(third.Result(), 1);
    EXPECT_EQ(manager->WaitUntilLoaded(AssetGroup::Scoring).Result(), 0) << "a group without a list";
}

// Three requests make three group memberships but two entries, as text/a sits in both Battle and
// Global. Adding up the groups would give 3; the expected count is 2.
TEST_F(AssetManagerTest, WaitUntilAllLoadedCountsASharedEntryOnce) {
    Discard(manager->Load<TextAsset>("text/a", AssetGroup::Battle));
    Discard(manager->Load<TextAsset>("text/a", AssetGroup::Global));
    Discard(manager->Load<TextAsset>("text/b", AssetGroup::Global));
    Task<int32_t> all = manager->WaitUntilAllLoaded();
    Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), 2);
}

// The cache is keyed by what the caller passes, so the address and the guid of text/a make two
// entries. Sharing happens one level down, where both resolve to the same asset.
TEST_F(AssetManagerTest, AddressAndGuidAreSeparateEntries) {
    Task<Ref<TextAsset>> byAddress = manager->Load<TextAsset>("text/a", AssetGroup::Battle);
    Task<Ref<TextAsset>> byGuid = manager->Load<TextAsset>(AssetReference(kGuid), AssetGroup::Battle);
    Step();
    EXPECT_EQ(manager->assets.Count(), 2);
    EXPECT_EQ(byAddress.Result(), byGuid.Result()) << "one underlying asset";
}

TEST_F(AssetManagerTest, InstantiateMakesAClonePerCallFromOneCachedPrefab) {
    AssetReferenceGameObject prefab("prefabs/beast");
    Task<Ref<Beast>> one = manager->Instantiate<Beast>(prefab, AssetGroup::Battle);
    // Made before the prefab has loaded. The two calls share the load and its cache entry, but
    // each must get a clone of its own.
    Task<Ref<Beast>> two = manager->Instantiate<Beast>(prefab, AssetGroup::Battle);
    Step();
    ASSERT_TRUE(one.IsCompletedSuccessfully());
    ASSERT_TRUE(two.IsCompletedSuccessfully());
    EXPECT_NE(one.Result(), two.Result());
    // Exactly the two clones are found, so the cached prefab does not count as an object in the
    // scene.
    EXPECT_EQ(Object::FindObjectsOfType<Beast>().size(), 2u);
    EXPECT_EQ(manager->assets.Count(), 1);
    EXPECT_EQ(GroupCount("prefabs/beast"), 1);
    EXPECT_EQ(AssetDatabase::LoadCount("prefabs/beast"), 1);
}

TEST_F(AssetManagerTest, AClonewithoutTheComponentFailsAndStays) {
    // The clone is made before the component is looked up, so the failure comes too late to avoid
    // it. Beast, which the prefab does carry, is used below to count what was left behind.
    Task<Ref<Other>> made = manager->Instantiate<Other>("prefabs/beast", AssetGroup::Battle, "tester");
    Step();
    ASSERT_TRUE(made.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(made.Exception()), AssetLoadException);
    EXPECT_EQ(Object::FindObjectsOfType<Beast>().size(), 1u) << "the clone stays in the scene";
}

TEST_F(AssetManagerTest, SequenceFormsStartEveryLoadFirstAndKeepKeyOrder) {
    // Deliberately not in alphabetical order, so a result sorted by key would fail the comparison
    // at the end.
    std::vector<String> keys{"text/c", "text/a", "text/b"};
    Task<std::vector<Ref<TextAsset>>> all = manager->Load<TextAsset>(keys, AssetGroup::HomeBase);
    // Checked before any Step: loads run one after another would show a single entry here, and
    // could not be counted on to finish within the one frame below.
    EXPECT_EQ(manager->assets.Count(), 3) << "all started at the call";
    Step();
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    std::vector<std::string> texts;
    for (const auto& t : all.Result()) texts.push_back(t->text().str());
    EXPECT_EQ(texts, (std::vector<std::string>{"text/c", "text/a", "text/b"}));
}

TEST_F(AssetManagerTest, CallbackAndIntoForms) {
    Testing::LogCapture log;
    std::vector<std::string> called;
    manager->Load<TextAsset>(String("text/b"), DM::LoadCallback<TextAsset>([&](Ref<TextAsset> t) {
                                 called.push_back(t->text().str());
                             }),
                             AssetGroup::Battle);
    // Held by shared_ptr, so the list can outlive the caller while the load is running. It is
    // filled in key order when the loads are done, and is still empty right after the call.
    auto into = std::make_shared<std::vector<Ref<TextAsset>>>();
    manager->LoadInto<TextAsset>(std::vector<String>{"text/c", "text/a"}, into, AssetGroup::Battle);
    EXPECT_TRUE(into->empty());
    Step();
    EXPECT_EQ(called, std::vector<std::string>{"text/b"});
    ASSERT_EQ(into->size(), 2u);
    EXPECT_EQ((*into)[0]->text(), "text/c");

    // A failure of a fire-and-forget form goes to the log, never to the caller.
    auto none = std::make_shared<std::vector<Ref<TextAsset>>>();
    // text/b is already loaded and would succeed, but the unknown key fails the whole sequence, so
    // not even text/b may be added.
    manager->LoadInto<TextAsset>(std::vector<String>{"text/b", "nowhere"}, none, AssetGroup::Dialogue);
    // The task form throws at the call for group None; this form must turn the same error into a
    // log entry.
    EXPECT_NO_THROW(manager->Load<TextAsset>(String("text/a"), DM::LoadCallback<TextAsset>([](Ref<TextAsset>) {}),
                                             AssetGroup::None));
    Step();
    EXPECT_TRUE(none->empty()) << "nothing is added when any load fails";
    // One entry for the unknown key and one for group None.
    EXPECT_EQ(log.Count(LogType::Exception), 2);
}

} // namespace
