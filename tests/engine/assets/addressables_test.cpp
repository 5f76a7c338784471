// Addressables: when operations complete (step 11 of a later frame), shared
// loads and holds, failures, labels, instantiation, chain and completed
// operations, scene loads over the scene registry, and asset references.
#include <gtest/gtest.h>

#include "AssetTestTypes.h"
#include "engine/assets/Addressables.h"
#include "engine/assets/ContentException.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "support/LogCapture.h"

namespace AssetTests {
namespace {

// The catalogue gives this guid to "items/sword", so either key leads to the same asset.
constexpr const char* kSwordGuid = "5f1e2d3c4b5a69788796a5b4c3d2e1f0";

class AddressablesTest : public ContentTest {
protected:
    // The base SetUp clears the database and must run first; the content and catalogue written
    // here are set up on top of that clean state.
    void SetUp() override {
        ContentTest::SetUp();
        Write("items/sword.json", R"({ "displayName": "Sword", "power": 7 })");
        Write("items/relic.json", R"({ "displayName": "Relic" })");
        Write("quests/c.json", R"({ "order": 3 })");
        Write("quests/a.json", R"({ "order": 1 })");
        Write("quests/b.json", R"({ "order": 2 })");
        // The crate has its own height of 5 and a quarter turn about z, so a copy placed at an
        // explicit pose can be told from one that keeps the prefab's values.
        Write("prefabs/crate.json", R"({ "roots": [ { "name": "Crate", "components": [
            { "$type": "Engine.Transform", "localPosition": { "x": 0, "y": 5, "z": 0 },
              "localRotation": { "x": 0, "y": 0, "z": 0.70710677, "w": 0.70710677 } },
            { "$type": "Testing.Spinner", "speed": 1 } ] } ] })");
        // The entries are deliberately out of order: quest c comes before a and b, so catalogue
        // order gives 3, 1, 2. The relic carries the same label but has another type, which tests
        // the type filter.
        UseCatalogue(std::string(R"({ "assets": [
            { "address": "items/sword", "guid": ")") + kSwordGuid + R"(", "type": "Testing.ItemData", "file": "items/sword.json" },
            { "address": "quests/c", "type": "Testing.QuestData", "file": "quests/c.json", "labels": ["quest"] },
            { "address": "items/relic", "type": "Testing.ItemData", "file": "items/relic.json", "labels": ["quest"] },
            { "address": "quests/a", "type": "Testing.QuestData", "file": "quests/a.json", "labels": ["quest", "first"] },
            { "address": "quests/b", "type": "Testing.QuestData", "file": "quests/b.json", "labels": ["quest"] },
            { "address": "prefabs/crate", "type": "Engine.GameObject", "file": "prefabs/crate.json" } ] })");
    }
};

// Where and when a completion handler ran.
struct Seen {
    int count = 0;
    // Frame 0 is a real result in these tests, so -1 marks a handler that has not run.
    int frame = -1;
    PlayerLoopStep step = PlayerLoopStep::None;
    void Mark() {
        ++count;
        frame = Time::frameCount();
        step = PlayerLoop::currentStep();
    }
};

TEST_F(AddressablesTest, LoadsCompleteAtStep11OfALaterFrameNeverInTheCall) {
    auto handle = Addressables::LoadAssetAsync<ItemData>("items/sword");
    EXPECT_FALSE(handle.IsDone());
    EXPECT_EQ(handle.Status(), AsyncOperationStatus::None);
    // Not even the underlying load is started inside the call.
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 0);
    auto seen = std::make_shared<Seen>();
    // The handler holds a shared pointer, so the record stays alive for as long as the operation
    // keeps the handler.
    handle.Completed += [seen](AsyncOperationHandle<ItemData>) { seen->Mark(); };
    Step();
    EXPECT_EQ(seen->count, 1);
    EXPECT_EQ(seen->frame, 0);  // the first frame (counted at its step 12)
    EXPECT_EQ(seen->step, PlayerLoopStep::Assets);
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(handle.Result()->power, 7);
    EXPECT_EQ(handle.Result()->name(), "sword");
    EXPECT_EQ(handle.PercentComplete(), 1.0f);

    // An asset already loaded still completes in a later frame; latency is counted in frames.
    AssetDatabase::loadLatency(3);
    auto again = Addressables::LoadAssetAsync<ItemData>("items/sword");
    EXPECT_FALSE(again.IsDone());
    // With a latency of 3, two steps are not enough and the third completes the request.
    Step(2);
    EXPECT_FALSE(again.IsDone());
    Step();
    EXPECT_TRUE(again.IsDone());
    EXPECT_EQ(again.Result(), handle.Result());
    // The second request waited its full latency but reused the loaded asset, so the load count
    // does not move.
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 1);
}

TEST_F(AddressablesTest, ALoadInFlightIsSharedByTwoRequestsWithOneUnderlyingLoad) {
    AssetDatabase::loadLatency(2);
    auto byAddress = Addressables::LoadAssetAsync<ItemData>("items/sword");
    Step();
    // This request comes one step later, yet it finishes together with the first because it takes
    // over the remaining latency of the load in flight.
    auto byGuid = Addressables::LoadAssetAsync<ItemData>(kSwordGuid);  // joins the load in flight
    Step();
    ASSERT_TRUE(byAddress.IsDone());
    ASSERT_TRUE(byGuid.IsDone());
    EXPECT_EQ(byAddress.Result(), byGuid.Result());
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 1);
    // Loads and holds are counted separately: one load serves both requests, and each request
    // keeps its own hold.
    EXPECT_EQ(AssetDatabase::HoldCount("items/sword"), 2);
    EXPECT_EQ(ItemData::awakes, 1);

    Ref<ItemData> item = byGuid.Result();
    Addressables::Release(byAddress);
    // Releasing invalidates this handle at once, even though the asset lives on through the other
    // hold.
    EXPECT_FALSE(byAddress.IsValid());
    EXPECT_THROW(byAddress.Result(), InvalidOperationException);
    EXPECT_TRUE(item);
    Addressables::Release(byGuid);
    // The asset is unloaded when the last hold goes, so two releases of handles make one release
    // of the asset.
    EXPECT_EQ(AssetDatabase::ReleaseCount("items/sword"), 1);
    EXPECT_FALSE(item);  // the unloaded asset is destroyed
    EXPECT_EQ(ItemData::destroys, 1);
    // A handle can be released once; a second attempt throws and does not disturb the counts.
    EXPECT_THROW(Addressables::Release(byGuid), InvalidOperationException);

    auto reloaded = Addressables::LoadAssetAsync<ItemData>("items/sword");
    Step(2);
    EXPECT_TRUE(reloaded.Result());
    // The asset was really unloaded, so asking again reads it a second time.
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 2);
}

TEST_F(AddressablesTest, ReleasingBeforeCompletionReleasesOnCompletion) {
    auto handle = Addressables::LoadAssetAsync<ItemData>("items/sword");
    Addressables::Release(handle);
    // The handle stays valid while the load is pending, because the release is put off until the
    // load completes.
    EXPECT_TRUE(handle.IsValid());
    Step();
    EXPECT_FALSE(handle.IsValid());
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/sword"));
    // The load was not cancelled: it ran to its end and was then released.
    EXPECT_EQ(AssetDatabase::ReleaseCount("items/sword"), 1);
}

// Both parameters are taken by value so that they live in the coroutine's frame, since the
// caller's temporary handle is gone before the wait ends. The outcome string is shared with the
// test, which reads it after the step.
Task<> AwaitItem(AsyncOperationHandle<ItemData> handle, std::shared_ptr<std::string> outcome) {
    try {
        Ref<ItemData> item = co_await handle;
        *outcome = "loaded " + item->displayName.str();
    } catch (const Exception& e) {
        *outcome = std::string(e.TypeName()) + ": " + e.Message().str();
    }
}

TEST_F(AddressablesTest, AnInjectedFailureSurfacesAtTheAwaitAndARetryLoadsAgain) {
    AssetDatabase::InjectFailure("items/sword", "the disk is on fire");
    auto outcome = std::make_shared<std::string>();
    Task<> waiting = AwaitItem(Addressables::LoadAssetAsync<ItemData>("items/sword"), outcome);
    // The guid names the same asset, so this request joins the attempt that is going to fail.
    auto second = Addressables::LoadAssetAsync<ItemData>(kSwordGuid);
    EXPECT_FALSE(waiting.IsCompleted());
    Step();
    // The waiting coroutine resumes and finishes within the step that completes the load.
    EXPECT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(*outcome, "ContentException: the disk is on fire");
    ASSERT_EQ(second.Status(), AsyncOperationStatus::Failed);
    // On a failed operation Result gives an empty reference, whereas the task checked below throws
    // the stored exception.
    EXPECT_FALSE(second.Result());
    EXPECT_EQ(DescribeException(second.OperationException()), "ContentException: the disk is on fire");
    EXPECT_THROW(second.Task().Result(), ContentException);
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 1);  // both requests shared one attempt
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/sword"));

    // An injected failure stays in force until it is cleared, so the retry would fail without this
    // call.
    AssetDatabase::ClearFailure("items/sword");
    Task<> retry = AwaitItem(Addressables::LoadAssetAsync<ItemData>("items/sword"), outcome);
    Step();
    EXPECT_EQ(*outcome, "loaded Sword");
    // A failed attempt counts as a load but is not remembered as the asset's result, so the retry
    // makes a second one.
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 2);
}

TEST_F(AddressablesTest, UnknownKeysAndWrongTypesFailInALaterFrame) {
    auto unknown = Addressables::LoadAssetAsync<ItemData>("items/none");
    auto wrongType = Addressables::LoadAssetAsync<QuestData>("items/sword");
    // Even a key that cannot be found is reported through the operation and not thrown from the
    // call.
    EXPECT_FALSE(unknown.IsDone());
    Step();
    EXPECT_EQ(DescribeException(unknown.OperationException()),
              "InvalidKeyException: No asset has the key 'items/none' (requested as Testing.ItemData).");
    EXPECT_EQ(DescribeException(wrongType.OperationException()),
              "InvalidKeyException: The asset 'items/sword' is a Testing.ItemData, not a Testing.QuestData.");
    // Key and type are checked against the catalogue before any file is read, so neither request
    // counts as a load.
    EXPECT_EQ(AssetDatabase::totalLoadCount(), 0);
}

TEST_F(AddressablesTest, LabelLoadsYieldTheLabelsAssetsOfTheTypeInCatalogueOrder) {
    std::vector<int32_t> called;
    // The callback receives the assets one at a time, in the same order as the result list.
    auto handle = Addressables::LoadAssetsAsync<QuestData>("quest", [&called](Ref<QuestData> q) { called.push_back(q->order); });
    EXPECT_FALSE(handle.IsDone());
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    std::vector<int32_t> orders;
    for (const auto& q : handle.Result()) orders.push_back(q->order);
    EXPECT_EQ(orders, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(called, orders);
    EXPECT_FALSE(AssetDatabase::IsLoaded("items/relic"));  // labelled, but not a quest
    Addressables::Release(handle);
    // One handle covers the whole label, so releasing it gives up all three quests.
    EXPECT_EQ(AssetDatabase::totalReleaseCount(), 3);

    auto none = Addressables::LoadAssetsAsync<QuestData>("nothing");
    // No message is passed here, so the database supplies the default text checked below.
    AssetDatabase::InjectFailure("quests/a");
    auto broken = Addressables::LoadAssetsAsync<QuestData>("quest");
    Step();
    EXPECT_EQ(DescribeException(none.OperationException()),
              "InvalidKeyException: No asset of type Testing.QuestData has the label 'nothing'.");
    // One asset that fails makes the whole label load fail, although the other two could be
    // loaded.
    ASSERT_EQ(broken.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(DescribeException(broken.OperationException()), "ContentException: Injected failure loading 'quests/a'.");
    // What did load is released again.
    EXPECT_FALSE(AssetDatabase::IsLoaded("quests/c"));
    // No release by the test is needed here; the failed operation gives up its own holds.
    EXPECT_FALSE(AssetDatabase::IsLoaded("quests/b"));
}

TEST_F(AddressablesTest, InstantiateAsyncPlacesACopyAndReleaseInstanceDestroysIt) {
    Ref<GameObject> parent = GameObject::New("Parent");
    parent->transform()->position(Vector3(10.0f, 0.0f, 0.0f));

    // This overload takes a world pose even with a parent: the copy ends at x = 1, not at 10 + 1.
    auto placed = Addressables::InstantiateAsync("prefabs/crate", Vector3(1.0f, 2.0f, 3.0f), Quaternion::identity(),
                                                 parent->transform());
    // Passing false keeps the prefab's local pose under the parent, so the copy ends at (10, 0, 0)
    // + (0, 5, 0) = (10, 5, 0).
    auto local = Addressables::InstantiateAsync("prefabs/crate", parent->transform(), false);
    EXPECT_FALSE(placed.IsDone());
    Step();
    Ref<GameObject> crate = placed.Result();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->name(), "Crate (Clone)");
    EXPECT_EQ(crate->transform()->parent(), parent->transform());
    EXPECT_TRUE(crate->transform()->position().Equals(Vector3(1.0f, 2.0f, 3.0f)));
    // The requested rotation replaces the prefab's quarter turn and is not combined with it.
    EXPECT_TRUE(crate->transform()->rotation() == Quaternion::identity());
    EXPECT_EQ(crate->GetComponent<Spinner>()->awakeCount, 1);
    Ref<GameObject> other = local.Result();
    EXPECT_TRUE(other->transform()->position() == Vector3(10.0f, 5.0f, 0.0f));
    // Two copies come from a single load of the prefab, and each copy holds it.
    EXPECT_EQ(AssetDatabase::LoadCount("prefabs/crate"), 1);

    // An instance can be released by its object as well as by its handle. Either way the operation
    // that made it ends, so the handle becomes invalid.
    EXPECT_TRUE(Addressables::ReleaseInstance(crate));
    EXPECT_FALSE(placed.IsValid());
    // The object is destroyed during the next step, not inside the release call.
    Step();
    EXPECT_FALSE(crate);
    EXPECT_EQ(Spinner::destroyed, 1);
    EXPECT_EQ(AssetDatabase::ReleaseCount("prefabs/crate"), 0);  // the other copy still holds it
    // The parent was not made by InstantiateAsync, so the call reports false and leaves it alone.
    EXPECT_FALSE(Addressables::ReleaseInstance(parent));
    EXPECT_TRUE(Addressables::ReleaseInstance(local));
    Step();
    EXPECT_FALSE(other);
    EXPECT_EQ(AssetDatabase::ReleaseCount("prefabs/crate"), 1);

    auto orphan = Addressables::InstantiateAsync("prefabs/crate", parent->transform());
    // The parent goes away while the instantiation is still pending, so there is nothing to attach
    // the copy to when the load completes.
    Object::Destroy(parent);
    Step();
    ASSERT_EQ(orphan.Status(), AsyncOperationStatus::Failed);
    // Searching backwards from position 0 can match only at the start, so this checks the
    // exception type and leaves its message open.
    EXPECT_EQ(std::string(DescribeException(orphan.OperationException()).str()).rfind("MissingReferenceException", 0), 0u);
}

TEST_F(AddressablesTest, CompletedOperationsAreCompleteAtCreation) {
    auto& manager = Addressables::ResourceManager();
    auto empty = manager.CreateCompletedOperation<GameObject>(Ref<GameObject>(), "");
    EXPECT_TRUE(empty.IsDone());
    EXPECT_EQ(empty.Status(), AsyncOperationStatus::Succeeded);
    // An empty reference is a legitimate result of a successful operation, so code must look at
    // the status to tell success from failure.
    EXPECT_FALSE(empty.Result());
    bool ran = false;
    // A handler added to an operation that is already complete runs at once, inside the +=,
    // without waiting for a step.
    empty.Completed += [&ran](AsyncOperationHandle<GameObject>) { ran = true; };
    EXPECT_TRUE(ran);
    EXPECT_TRUE(empty.Task().IsCompletedSuccessfully());

    auto failed = manager.CreateCompletedOperation<GameObject>(Ref<GameObject>(), "no crate here");
    EXPECT_EQ(failed.Status(), AsyncOperationStatus::Failed);
    // A failure made from a message carries the plain Exception type.
    EXPECT_EQ(DescribeException(failed.OperationException()), "Exception: no crate here");
}

TEST_F(AddressablesTest, AChainCompletesInTheSameStepAsItsBase) {
    auto& manager = Addressables::ResourceManager();
    std::vector<std::string> order;
    auto base = Addressables::LoadAssetAsync<GameObject>("prefabs/crate");
    // The callback runs once the base has succeeded and returns a further operation, whose result
    // becomes the chain's result. Its captures are references to objects that outlive the step.
    auto chain = manager.CreateChainOperation<Spinner>(base, [&manager, &order](AsyncOperationHandle<GameObject> h) {
        order.push_back("callback");
        return manager.CreateCompletedOperation<Spinner>(h.Result()->GetComponent<Spinner>(), "");
    });
    auto baseSeen = std::make_shared<Seen>();
    auto chainSeen = std::make_shared<Seen>();
    base.Completed += [baseSeen, &order](AsyncOperationHandle<GameObject>) {
        baseSeen->Mark();
        order.push_back("base");
    };
    chain.Completed += [chainSeen, &order](AsyncOperationHandle<Spinner>) {
        chainSeen->Mark();
        order.push_back("chain");
    };
    EXPECT_FALSE(chain.IsDone());
    Step();
    // The base's own handlers run before the chain's callback, even though this one was added
    // after the chain was created.
    EXPECT_EQ(order, (std::vector<std::string>{"base", "callback", "chain"}));
    EXPECT_EQ(chainSeen->frame, baseSeen->frame);
    EXPECT_EQ(chainSeen->step, PlayerLoopStep::Assets);
    EXPECT_EQ(chain.Result(), base.Result()->GetComponent<Spinner>());
    // The component belongs to the loaded prefab itself and not to a copy, so changes to it would
    // reach later instances.
    EXPECT_TRUE(chain.Result()->gameObject()->isAsset());
    // Releasing the chain releases its base.
    Addressables::Release(chain);
    // The test never releases the base directly; the chain took charge of it.
    EXPECT_FALSE(base.IsValid());
    EXPECT_EQ(AssetDatabase::ReleaseCount("prefabs/crate"), 1);

    // Over a base that is already complete, the chain is complete at creation.
    auto done = manager.CreateCompletedOperation<GameObject>(Ref<GameObject>(), "");
    // No step follows: the callback runs inside this call, and the operation it returns is
    // complete too.
    auto immediate = manager.CreateChainOperation<Spinner>(done, [&manager](AsyncOperationHandle<GameObject>) {
        return manager.CreateCompletedOperation<Spinner>(Ref<Spinner>(), "");
    });
    EXPECT_TRUE(immediate.IsDone());
    EXPECT_EQ(immediate.Status(), AsyncOperationStatus::Succeeded);
}

TEST_F(AddressablesTest, AChainOverAFailedBaseFailsWithTheBasesException) {
    auto& manager = Addressables::ResourceManager();
    AssetDatabase::InjectFailure("prefabs/crate", "crate lost");
    auto base = Addressables::LoadAssetAsync<GameObject>("prefabs/crate");
    bool called = false;
    auto chain = manager.CreateChainOperation<Spinner>(base, [&](AsyncOperationHandle<GameObject>) {
        called = true;
        return manager.CreateCompletedOperation<Spinner>(Ref<Spinner>(), "");
    });
    Step();
    // The callback is skipped after a failure, so callbacks can read the base's result without
    // checking its status first.
    EXPECT_FALSE(called);
    ASSERT_EQ(chain.Status(), AsyncOperationStatus::Failed);
    // The chain passes on the very same exception, not a new one wrapped around it.
    EXPECT_EQ(chain.OperationException(), base.OperationException());
}

// --- scenes

TEST_F(AddressablesTest, ASingleSceneLoadKeepsOnlyPersistentObjectsAndCompletesAtStep11) {
    // The last member builds the scene's content, so finding "ArenaRoot" shows that the scene has
    // been populated.
    SceneManager::Register({"Arena", -1, "scenes/arena", [](Scene) { GameObject::New("ArenaRoot"); }});
    Ref<GameObject> old = GameObject::New("Old");
    old->AddComponent<Spinner>();
    Ref<GameObject> keeper = GameObject::New("Keeper");
    // "Old" and "Keeper" start in the same situation; this mark is what lets the second survive a
    // Single load.
    Object::DontDestroyOnLoad(keeper);

    auto handle = Addressables::LoadSceneAsync("scenes/arena", LoadSceneMode::Single, true, 100);
    EXPECT_FALSE(handle.IsDone());
    auto seen = std::make_shared<Seen>();
    bool oldGoneAtCompletion = false;
    // The check is made inside the handler because it concerns the moment of completion. After the
    // step, a late removal of the old objects would look the same.
    handle.Completed += [seen, &oldGoneAtCompletion, old](AsyncOperationHandle<SceneInstance>) {
        seen->Mark();
        oldGoneAtCompletion = !old && GameObject::Find("ArenaRoot");
    };
    Step();
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(seen->step, PlayerLoopStep::Assets);
    EXPECT_EQ(seen->frame, 0);
    EXPECT_TRUE(oldGoneAtCompletion);
    EXPECT_EQ(Spinner::destroyed, 1);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(handle.Result().Scene().name(), "Arena");
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Arena");
    // The previous scene is replaced, not kept beside the new one.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(AddressablesTest, ASceneLoadedWithoutActivationWaitsForActivateAsync) {
    SceneManager::Register({"Arena", -1, "scenes/arena", [](Scene) { GameObject::New("ArenaRoot"); }});
    Ref<GameObject> old = GameObject::New("Old");
    auto handle = Addressables::LoadSceneAsync("scenes/arena", LoadSceneMode::Single, false);
    Step();
    // The operation completes although the scene is not active yet. Code that waits for it must
    // still call ActivateAsync before using the scene, which is invalid until then.
    ASSERT_TRUE(handle.IsDone());
    EXPECT_FALSE(handle.Result().Scene().IsValid());
    // The old scene's objects stay until activation, even in Single mode.
    EXPECT_TRUE(old);
    std::shared_ptr<AsyncOperation> activation = handle.Result().ActivateAsync();
    // Activation is an operation of its own and takes effect in a later step.
    EXPECT_FALSE(activation->isDone());
    Step();
    EXPECT_TRUE(activation->isDone());
    EXPECT_FALSE(old);
    // The same handle now yields a valid scene, so there is no need to fetch a new one.
    EXPECT_EQ(handle.Result().Scene().name(), "Arena");
}

TEST_F(AddressablesTest, SceneLoadsOfUnknownOrFailingKeysFail) {
    SceneManager::Register({"Arena", -1, "scenes/arena", [](Scene) { GameObject::New("ArenaRoot"); }});
    auto unknown = Addressables::LoadSceneAsync("scenes/nowhere");
    // Failures can be injected for scene keys as well, though the scene is registered with the
    // SceneManager and not listed in the catalogue.
    AssetDatabase::InjectFailure("scenes/arena", "no arena today");
    auto failing = Addressables::LoadSceneAsync("scenes/arena");
    Step(2);
    EXPECT_EQ(DescribeException(unknown.OperationException()),
              "InvalidKeyException: No scene is registered under the key 'scenes/nowhere'.");
    EXPECT_EQ(DescribeException(failing.OperationException()), "ContentException: no arena today");
    // Neither failed load touches the scene that was active before.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Untitled");
}

// --- references

TEST_F(AddressablesTest, ReferencesByAddressAndByGuidHaveDifferentKeysAndShareTheAsset) {
    AssetReference byAddress("items/sword");
    AssetReferenceT<ItemData> byGuid{String(kSwordGuid)};
    // The runtime key is the text the reference was made with; an address is not translated to its
    // guid or the other way round.
    EXPECT_EQ(byAddress.RuntimeKey(), "items/sword");
    EXPECT_EQ(byGuid.RuntimeKey(), kSwordGuid);
    EXPECT_TRUE(byAddress.RuntimeKeyIsValid());
    EXPECT_TRUE(byGuid.RuntimeKeyIsValid());
    // This guid is not in the catalogue, yet it passes: a key in guid form is accepted by its
    // form, while the address below fails for want of an entry.
    EXPECT_TRUE(AssetReference("0f5a8c6e-2b7d-4e1f-9a3c-5b7d9e1f3a5c").RuntimeKeyIsValid());
    EXPECT_FALSE(AssetReference("items/none").RuntimeKeyIsValid());
    EXPECT_FALSE(AssetReference().RuntimeKeyIsValid());

    auto a = byAddress.LoadAssetAsync<ItemData>();
    // The typed reference already knows its asset type, so the call needs no template argument.
    AsyncOperationHandle<ItemData> b = byGuid.LoadAssetAsync();
    Step();
    EXPECT_EQ(a.Result(), b.Result());
    EXPECT_EQ(byAddress.Asset(), a.Result());
    EXPECT_TRUE(byGuid.ValidateAsset(a.Result().get()));
    // A candidate is judged by its type, and a GameObject is not an ItemData.
    EXPECT_FALSE(byGuid.ValidateAsset(GameObject::New("Other").get()));
    EXPECT_EQ(AssetDatabase::LoadCount("items/sword"), 1);

    Testing::LogCapture log;
    auto again = byAddress.LoadAssetAsync<ItemData>();
    // A reference keeps one operation at a time. A second load logs an error and returns the
    // existing handle.
    EXPECT_TRUE(again == a);
    EXPECT_EQ(log.Count(LogType::Error), 1);

    byAddress.ReleaseAsset();
    EXPECT_FALSE(byAddress.IsValid());
    // The guid reference has its own hold, so the asset stays loaded after the address reference
    // lets go.
    EXPECT_TRUE(AssetDatabase::IsLoaded("items/sword"));
    byGuid.ReleaseAsset();
    // Two releases are enough to unload the asset, which shows that the repeated load added no
    // hold.
    EXPECT_EQ(AssetDatabase::ReleaseCount("items/sword"), 1);
}

TEST_F(AddressablesTest, StoppingPlayUnloadsEverythingAndResetsTheTestControls) {
    AssetDatabase::loadLatency(2);
    AssetDatabase::InjectFailure("quests/a");
    auto handle = Addressables::LoadAssetAsync<ItemData>("items/sword");
    auto pending = Addressables::LoadAssetAsync<QuestData>("quests/b");
    // The latency is 2, so both requests finish here; neither is released before play stops.
    Step(2);
    Ref<ItemData> item = handle.Result();
    ASSERT_TRUE(item);
    PlayerLoop::StopPlay();
    // Stopping play destroys loaded assets regardless of outstanding holds.
    EXPECT_FALSE(item);
    EXPECT_EQ(ItemData::destroys, 1);
    // The counters start over as well, so this zero does not mean that nothing was loaded.
    EXPECT_EQ(AssetDatabase::totalLoadCount(), 0);
    EXPECT_EQ(AssetDatabase::loadLatency(), 1);
    PlayerLoop::BeginPlay();
    auto quest = Addressables::LoadAssetAsync<QuestData>("quests/a");
    Step();
    // One step is enough because the latency is back at 1, and success shows that the injected
    // failure is gone. The catalogue itself survives the stop.
    EXPECT_EQ(quest.Status(), AsyncOperationStatus::Succeeded);
}

} // namespace
} // namespace AssetTests
