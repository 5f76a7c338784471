// Prefabs cloned through the asset manager's groups (PrefabInstantiater), a
// batch of instantiations awaited together, the component reference that
// yields a clone's component, and the typed data-asset references.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Addressables.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/core/AssetManager.h"
#include "game/core/AssetReferenceComponent.h"
#include "game/core/AssetReferenceCompanionData.h"
#include "game/core/AssetReferenceEquipment.h"
#include "game/core/AssetReferenceScriptableObject.h"
#include "game/core/AssetReferenceSparkData.h"
#include "game/core/MultiAsyncInstantiate.h"
#include "game/core/PrefabInstantiater.h"
#include "game/data/CompanionData.h"
#include "game/data/Equipment.h"
#include "game/data/SparkData.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using DM::AssetGroup;
using DM::AssetManager;
using DM::PrefabInstantiater;

// Both components are empty. The tests look them up by type, so their mere presence tells a
// lantern clone from a crate clone.
class Lantern : public MonoBehaviour {};
class Moth : public MonoBehaviour {};

// A second key for the lantern besides its address. The test that loads a component reference by
// guid uses it; the others go by address.
constexpr const char* kLanternGuid = "4c616e7465726e00000000000000beef";

// Two prefabs made in code: a lantern (placed off its parent's origin, with
// a moth on a child) and a crate without either component.
class PrefabFixture : public Testing::EngineTest {
protected:
    // The base set-up runs first, then the catalogue is emptied, because it is reached through
    // static calls and entries left from elsewhere would mix with these three. The manager is
    // fetched last, once the entries are in place.
    void SetUp() override {
        EngineTest::SetUp();
        AssetDatabase::Clear();
        CatalogueEntry lantern;
        lantern.address = "prefabs/lantern";
        lantern.guid = kLanternGuid;
        lantern.type = "Engine.GameObject";
        // The factory makes the prefab when it is called, not when the entry is added, which is
        // why the tests can count loads. The root sits at (1, 2, 0) so that a clone which kept its
        // local placement differs from one that was moved.
        lantern.factory = [] {
            auto root = GameObject::NewAsset("Lantern", {&TypeOf<Lantern>()});
            root->transform()->localPosition(Vector3(1.0f, 2.0f, 0.0f));
            auto wick = GameObject::NewAsset("Wick", {&TypeOf<Moth>()});
            // The child makes the hierarchy two levels deep. A clone whose child count is 1
            // therefore proves that more than the root was copied.
            wick->transform()->SetParent(root->transform(), false);
            return std::shared_ptr<Object>(root);
        };
        AssetDatabase::AddAsset(lantern);
        CatalogueEntry crate;
        crate.address = "prefabs/crate";
        crate.type = "Engine.GameObject";
        crate.factory = [] { return std::shared_ptr<Object>(GameObject::NewAsset("Crate")); };
        AssetDatabase::AddAsset(crate);
        CatalogueEntry note;
        note.address = "text/note";
        note.type = "Engine.TextAsset";
        note.factory = [] { return std::shared_ptr<Object>(std::make_shared<TextAsset>("a note")); };
        AssetDatabase::AddAsset(note);
        manager = AssetManager::I();
    }
    // The reverse order of the set-up: the base tear-down goes first, while the catalogue still
    // has its entries, and the catalogue is emptied last.
    void TearDown() override {
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }

    // An instantiater on a new object that wakes only once its fields are set.
    Ref<PrefabInstantiater> MakeInstantiater(const char* group, const char* address = "prefabs/lantern",
                                             const char* assetType = "") {
        auto holder = GameObject::New("holder");
        // The holder stands off the origin so that local and world placement of a clone give
        // different numbers: local (1, 2, 0) under this holder is (11, 2, 0) in the world.
        holder->transform()->position(Vector3(10.0f, 0.0f, 0.0f));
        holder->SetActive(false);
        auto instantiater = holder->AddComponent<PrefabInstantiater>();
        instantiater->prefab = AssetReferenceGameObject(address);
        instantiater->assetGroup = group;
        instantiater->assetType = assetType;
        // Activating the holder is what wakes the component, and the wake reads the three fields
        // above. A test that expects a failure from the wake must have its LogCapture in place
        // before it calls this helper.
        holder->SetActive(true);
        return instantiater;
    }

    // Tells whether a group's list holds the key. A group without a list counts as not holding it,
    // and the lookup goes through TryGetValue so that a mere question does not have to treat a
    // missing group as an error.
    static bool Filed(const Ref<AssetManager>& m, AssetGroup group, const char* key) {
        std::shared_ptr<std::vector<String>> list;
        if (!m->groups.TryGetValue(group, list)) return false;
        for (const String& k : *list)
            if (k == key) return true;
        return false;
    }

    Ref<AssetManager> manager;
};

// -- PrefabInstantiater ---------------------------------------------------------

TEST_F(PrefabFixture, GroupTextsNameTheSixGroupsExactly) {
    struct Case {
        const char* text;
        AssetGroup group;
    };
    // Five texts equal the name of their enum value. The sixth differs: the text "Results" stands
    // for Scoring. Each pair is checked in both directions, so parsing and printing cannot drift
    // apart.
    const Case cases[] = {
        {"Global", AssetGroup::Global},       {"Battle", AssetGroup::Battle},
        {"HomeBase", AssetGroup::HomeBase},   {"RegionMap", AssetGroup::RegionMap},
        {"Results", AssetGroup::Scoring},     {"Dialogue", AssetGroup::Dialogue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PrefabInstantiater::ParseAssetGroup(c.text), c.group) << c.text;
        EXPECT_EQ(PrefabInstantiater::GroupText(c.group), String(c.text));
    }
    // Matching is exact, with no trimming and no folding of case. "Scoring" is refused although
    // the enum has that name, because the text for that group is "Results".
    for (const char* bad : {"results", "Scoring", " Battle", "None", ""})
        EXPECT_THROW(PrefabInstantiater::ParseAssetGroup(bad), Exception) << "'" << bad << "'";
    // None has no text at all: the result is an empty optional, not an empty string, which fits
    // with "None" and "" being refused by the parser.
    EXPECT_FALSE(PrefabInstantiater::GroupText(AssetGroup::None).has_value());
}

// Follows one prefab from the wake to the unload. The wake starts the load, one frame later the
// clone hangs under the holder, and the prefab is filed in the group named by the text.
TEST_F(PrefabFixture, TheResultsSceneNameLoadsIntoTheScoringGroupAndClonesUnderTheHolder) {
    Ref<PrefabInstantiater> instantiater = MakeInstantiater("Results");
    Transform* holder = instantiater->transform();
    EXPECT_EQ(holder->childCount(), 0) << "the load completes in a later frame";
    Step();

    EXPECT_TRUE(Filed(manager, AssetGroup::Scoring, "prefabs/lantern"));
    EXPECT_EQ(manager->assets.Count(), 1);
    ASSERT_EQ(holder->childCount(), 1);
    GameObject* clone = holder->GetChild(0)->gameObject();
    EXPECT_TRUE(clone->GetComponent<Lantern>());
    EXPECT_TRUE(clone->activeInHierarchy());
    EXPECT_EQ(clone->transform()->localPosition(), Vector3(1.0f, 2.0f, 0.0f)) << "the prefab's local placement";
    // The holder's (10, 0, 0) plus the prefab's local (1, 2, 0).
    EXPECT_EQ(clone->transform()->position(), Vector3(11.0f, 2.0f, 0.0f));
    EXPECT_EQ(clone->transform()->childCount(), 1) << "the whole prefab is cloned";

    // The clone lives and dies with the holder; the prefab stays in its group.
    Object::Destroy(Ref<GameObject>(instantiater->gameObject()));
    Step();
    EXPECT_FALSE(Object::FindObjectOfType<Lantern>());
    EXPECT_TRUE(AssetDatabase::IsLoaded("prefabs/lantern"));
    // Unload returns the number of assets it let go, here the one lantern. Until this call the
    // prefab stays loaded, even though its last clone is gone.
    EXPECT_EQ(manager->Unload(AssetGroup::Scoring), 1);
    EXPECT_FALSE(AssetDatabase::IsLoaded("prefabs/lantern"));
}

// "Scoring" is the enum's own name but not a group text, so the wake throws. The exception ends up
// in the log and does not reach the code that activated the holder.
TEST_F(PrefabFixture, AnUnknownGroupTextFailsTheWakeAndLoadsNothing) {
    Testing::LogCapture log;
    Ref<PrefabInstantiater> instantiater = MakeInstantiater("Scoring");
    Step(2);

    // The message quotes the refused text, so that a wrong value set on an object can be found
    // from the log.
    EXPECT_EQ(log.CountContaining(LogType::Exception, "'Scoring'"), 1) << ::testing::PrintToString(log.Conditions());
    EXPECT_EQ(manager->assets.Count(), 0);
    EXPECT_EQ(manager->groups.Count(), 0);
    // A load count of 0 shows that the text is parsed before the asset is asked for. A bad group
    // thus leaves no half-filed asset behind: both the asset table and the group table stay empty.
    EXPECT_EQ(AssetDatabase::LoadCount("prefabs/lantern"), 0);
    EXPECT_EQ(instantiater->transform()->childCount(), 0);
}

// The holder goes after the load has begun and before any frame has passed. The load is not called
// off: it completes and stays filed, and the step that would clone finds its holder gone and does
// nothing.
TEST_F(PrefabFixture, AHolderDestroyedBeforeTheLoadEndsGetsNoCloneAndThePrefabStaysCached) {
    Testing::LogCapture log;
    Ref<PrefabInstantiater> instantiater = MakeInstantiater("Battle");
    Object::Destroy(Ref<GameObject>(instantiater->gameObject()));
    Step(3);

    EXPECT_FALSE(Object::FindObjectOfType<Lantern>()) << "nothing was cloned";
    EXPECT_EQ(log.ErrorCount(), 0) << "nor tried: " << ::testing::PrintToString(log.Conditions());
    ASSERT_TRUE(manager->assets.ContainsKey("prefabs/lantern"));
    EXPECT_TRUE(manager->assets.Get("prefabs/lantern")->loadProgress().IsCompletedSuccessfully());
    // One group holds the prefab, so unloading that one group is enough to release it.
    EXPECT_EQ(manager->assets.Get("prefabs/lantern")->groupCount, 1);
    EXPECT_TRUE(AssetDatabase::IsLoaded("prefabs/lantern"));
    EXPECT_EQ(manager->Unload(AssetGroup::Battle), 1) << "released with its group";
    EXPECT_FALSE(AssetDatabase::IsLoaded("prefabs/lantern"));
}

TEST_F(PrefabFixture, TheAssetTypeNamesTheRequesterInFailuresAndABlankOneGivesTheDefault) {
    struct Case {
        const char* assetType;
        const char* requester;
    };
    // A blank text means empty or made of white space alone; both fall back to the default
    // requester. Any other text appears in the message as it was given.
    const Case cases[] = {{"", PrefabInstantiater::DefaultRequester},
                          {"  \t", PrefabInstantiater::DefaultRequester},
                          {"the camp lantern", "the camp lantern"}};
    // Injected once for all three cases, since the failure holds for each later load of this
    // address.
    AssetDatabase::InjectFailure("prefabs/lantern", "the wick is wet");
    // Each round needs a load of its own, because the requester in the message comes from the load
    // that failed. That is why the group is unloaded at the end of the round.
    for (const Case& c : cases) {
        Testing::LogCapture log;
        Ref<PrefabInstantiater> instantiater = MakeInstantiater("HomeBase", "prefabs/lantern", c.assetType);
        Step();
        ASSERT_EQ(log.Count(LogType::Exception), 1) << "'" << c.assetType << "'";
        const std::string message = log.Conditions(LogType::Exception)[0];
        EXPECT_NE(message.find(c.requester), std::string::npos) << message;
        EXPECT_NE(message.find("the wick is wet"), std::string::npos) << message;
        EXPECT_EQ(instantiater->transform()->childCount(), 0);
        manager->Unload(AssetGroup::HomeBase);  // a failed load stays cached until its group goes
    }
}

// -- MultiAsyncInstantiate ------------------------------------------------------

TEST_F(PrefabFixture, AllInstantiationsStartTogetherAndComeBackInReferenceOrder) {
    // The crate is listed twice, around the lantern, so that a result in order of completion or
    // one with duplicates merged would show in the names below.
    DM::MultiAsyncInstantiate batch(
        {AssetReferenceGameObject("prefabs/crate"), AssetReferenceGameObject("prefabs/lantern"),
         AssetReferenceGameObject("prefabs/crate")});
    // There is one task per reference as soon as the batch is constructed, before InstantiateAll
    // is called.
    ASSERT_EQ(batch.tasks().size(), 3u);
    Task<std::vector<Ref<GameObject>>> all = batch.InstantiateAll();
    EXPECT_FALSE(all.IsCompleted());
    Step();

    ASSERT_TRUE(all.IsCompletedSuccessfully());
    const std::vector<Ref<GameObject>>& clones = all.Result();
    ASSERT_EQ(clones.size(), 3u);
    EXPECT_EQ(clones[0]->name(), "Crate (Clone)");
    EXPECT_EQ(clones[1]->name(), "Lantern (Clone)");
    EXPECT_EQ(clones[2]->name(), "Crate (Clone)");
    EXPECT_NE(clones[0], clones[2]) << "one clone per reference";
    EXPECT_EQ(clones[1]->transform()->parent(), nullptr) << "no parent";
    // Two crate clones came from a single load: equal addresses share the loaded prefab, while
    // each reference still gets its own copy.
    EXPECT_EQ(AssetDatabase::LoadCount("prefabs/crate"), 1);
}

// The combined task faults if one instantiation fails, so a caller gets no partial list from it.
// The single tasks keep their own outcome and can be read through the batch.
TEST_F(PrefabFixture, OneFailedInstantiationFailsTheWholeWait) {
    AssetDatabase::InjectFailure("prefabs/lantern", "no oil");
    DM::MultiAsyncInstantiate batch(
        {AssetReferenceGameObject("prefabs/crate"), AssetReferenceGameObject("prefabs/lantern")});
    Task<std::vector<Ref<GameObject>>> all = batch.InstantiateAll();
    Step();
    ASSERT_TRUE(all.IsFaulted());
    try {
        // Rethrowing is how the text of a stored exception is reached. The injected reason must
        // still be in it after passing through the batch.
        std::rethrow_exception(all.Exception());
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("no oil"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(batch.tasks()[0].IsCompletedSuccessfully()) << "the others still finish";
}

// -- AssetReferenceComponent ----------------------------------------------------

TEST_F(PrefabFixture, AComponentReferenceLoadsThePrefabsOwnComponent) {
    // The reference is given the guid here, not the address, so this also checks that both kinds
    // of key lead to the same entry.
    DM::AssetReferenceComponent<Lantern> reference(kLanternGuid);
    AsyncOperationHandle<Lantern> loaded = reference.LoadAssetAsync();
    Step();
    ASSERT_EQ(loaded.Status(), AsyncOperationStatus::Succeeded);
    Ref<Lantern> prefab = loaded.Result();
    ASSERT_TRUE(prefab);
    // The plain name is a sign of the prefab itself; a copy would be called "Lantern (Clone)".
    EXPECT_EQ(prefab->name(), "Lantern");
    EXPECT_FALSE(Object::FindObjectOfType<Lantern>()) << "the prefab asset, not a copy in the scene";
    // The handle yields the component, whereas Asset() on the reference yields the game object
    // that carries it.
    EXPECT_EQ(reference.Asset().get(), prefab->gameObject());
}

TEST_F(PrefabFixture, AComponentReferenceInstantiatesAtAPlaceAndRotationUnderAParent) {
    DM::AssetReferenceComponent<Lantern> reference("prefabs/lantern");
    auto parent = GameObject::New("camp");
    const Quaternion turn = Quaternion::Euler(0.0f, 0.0f, 90.0f);
    // All three overloads are started before the one Step, which completes them together. The
    // first takes a place, a rotation and a parent, the second a parent and a flag, the third
    // nothing.
    AsyncOperationHandle<Lantern> placed =
        reference.InstantiateAsync(Vector3(3.0f, 4.0f, 0.0f), turn, parent->transform());
    AsyncOperationHandle<Lantern> kept = reference.InstantiateAsync(parent->transform(), false);
    AsyncOperationHandle<Lantern> loose = reference.InstantiateAsync();
    Step();

    ASSERT_TRUE(placed.Result());
    EXPECT_EQ(placed.Result()->transform()->parent(), parent->transform());
    // The place passed in replaces the prefab's own (1, 2, 0) instead of being added to it, which
    // would give (4, 6, 0).
    EXPECT_EQ(placed.Result()->transform()->position(), Vector3(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(placed.Result()->transform()->rotation(), turn);
    ASSERT_TRUE(kept.Result());
    // With false as the second argument the prefab's local placement is kept under the parent.
    EXPECT_EQ(kept.Result()->transform()->localPosition(), Vector3(1.0f, 2.0f, 0.0f));
    ASSERT_TRUE(loose.Result());
    EXPECT_EQ(loose.Result()->transform()->parent(), nullptr);
    EXPECT_EQ(Object::FindObjectsOfType<Lantern>().size(), 3u);
}

// Two outcomes that callers must tell apart. A prefab that lacks the component still counts as a
// success and gives an empty result, while an address without an entry gives a failed handle.
// Checking the status alone is therefore not enough before using the result.
TEST_F(PrefabFixture, APrefabWithoutTheComponentGivesAnEmptySucceededResult) {
    DM::AssetReferenceComponent<Lantern> reference("prefabs/crate");
    AsyncOperationHandle<Lantern> made = reference.InstantiateAsync();
    Step();
    EXPECT_EQ(made.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_FALSE(made.Result());

    DM::AssetReferenceComponent<Lantern> missing("prefabs/none");
    AsyncOperationHandle<Lantern> failed = missing.InstantiateAsync();
    Step();
    EXPECT_EQ(failed.Status(), AsyncOperationStatus::Failed);
}

TEST_F(PrefabFixture, ValidationAcceptsOnlyGameObjectsCarryingTheComponent) {
    DM::AssetReferenceComponent<Lantern> reference("prefabs/lantern");
    auto withLantern = GameObject::New("lit", {&TypeOf<Lantern>()});
    auto withChildLantern = GameObject::New("parent");
    // The lantern sits one level down here. Validation looks at the object itself and not at its
    // children, so the parent is refused.
    GameObject::New("child", {&TypeOf<Lantern>()})->transform()->SetParent(withChildLantern->transform());
    auto plain = GameObject::New("plain");
    auto text = std::make_shared<TextAsset>("not a prefab");
    struct Case {
        const char* what;
        Object* object;
        bool valid;
    };
    // The table borrows raw pointers; the references above own the objects and must stay alive
    // until the loop ends. The component itself is refused too: what is validated is the game
    // object, and null is answered with false instead of an exception.
    const Case cases[] = {{"a game object with the component", withLantern.get(), true},
                          {"a game object whose child has it", withChildLantern.get(), false},
                          {"a game object without it", plain.get(), false},
                          {"the component itself", withLantern->GetComponent<Lantern>().get(), false},
                          {"an asset that is no game object", text.get(), false},
                          {"nothing", nullptr, false}};
    for (const Case& c : cases) EXPECT_EQ(reference.ValidateAsset(c.object), c.valid) << c.what;
    // The string overload says no even to a path that names a lantern prefab, because a path alone
    // does not show which components the object has.
    EXPECT_FALSE(reference.ValidateAsset(String("Assets/Prefabs/Lantern.prefab"))) << "paths never validate";
}

// Each instance keeps one hold on its prefab. ReleaseInstance ends the handle at once, the copy is
// gone after the next frame, and with the last hold the prefab is unloaded too.
TEST_F(PrefabFixture, ReleasingAnInstanceDestroysItAndReleasesTheOperation) {
    DM::AssetReferenceComponent<Lantern> reference("prefabs/lantern");
    AsyncOperationHandle<Lantern> made = reference.InstantiateAsync();
    Step();
    ASSERT_TRUE(made.Result());
    EXPECT_EQ(AssetDatabase::HoldCount("prefabs/lantern"), 1);

    reference.ReleaseInstance(made);
    EXPECT_FALSE(made.IsValid());
    Step();
    EXPECT_FALSE(Object::FindObjectOfType<Lantern>());
    EXPECT_EQ(AssetDatabase::HoldCount("prefabs/lantern"), 0);
    EXPECT_FALSE(AssetDatabase::IsLoaded("prefabs/lantern"));
}

TEST_F(PrefabFixture, ReleasingAnInstanceDestroyedElsewhereStillReleasesTheOperation) {
    DM::AssetReferenceComponent<Lantern> reference("prefabs/lantern");
    AsyncOperationHandle<Lantern> made = reference.InstantiateAsync();
    Step();
    ASSERT_TRUE(made.Result());
    // Destroying the copy directly goes past the reference, so the hold on the prefab is not given
    // back. The handle has to be kept and passed to ReleaseInstance even when its copy no longer
    // exists.
    Object::Destroy(Ref<GameObject>(made.Result()->gameObject()));
    Step();
    ASSERT_FALSE(made.Result()) << "the copy reads as null";
    EXPECT_EQ(AssetDatabase::HoldCount("prefabs/lantern"), 1) << "a copy destroyed otherwise keeps the prefab";

    // The release works from the handle, not from the copy, and so it accepts a handle whose
    // result already reads as null.
    reference.ReleaseInstance(made);
    EXPECT_FALSE(made.IsValid());
    EXPECT_EQ(AssetDatabase::HoldCount("prefabs/lantern"), 0);
}

// -- Typed references -----------------------------------------------------------

TEST_F(PrefabFixture, TypedReferencesAcceptOnlyTheirAssetType) {
    auto companion = ScriptableObject::CreateInstance<DM::CompanionData>();
    auto spark = ScriptableObject::CreateInstance<DM::SparkData>();
    auto note = std::make_shared<TextAsset>("a note");
    // None of these addresses is in the catalogue, and none needs to be: ValidateAsset judges the
    // object it is handed by its type and loads nothing.
    DM::AssetReferenceCompanionData companionRef("companions/owl");
    DM::AssetReferenceSparkData sparkRef("sparks/ember");
    DM::AssetReferenceScriptableObject anyData("data/anything");
    DM::AssetReferenceEquipment equipmentRef("equipment/bow");

    EXPECT_TRUE(companionRef.ValidateAsset(companion.get()));
    EXPECT_FALSE(companionRef.ValidateAsset(spark.get()));
    EXPECT_TRUE(sparkRef.ValidateAsset(spark.get()));
    EXPECT_FALSE(sparkRef.ValidateAsset(companion.get()));
    EXPECT_FALSE(equipmentRef.ValidateAsset(spark.get()));
    // The general reference accepts both data types, as each is a scriptable object. The specific
    // ones above refuse each other's type although they share that base.
    EXPECT_TRUE(anyData.ValidateAsset(companion.get()));
    EXPECT_TRUE(anyData.ValidateAsset(spark.get()));
    EXPECT_FALSE(anyData.ValidateAsset(note.get())) << "a text asset is no designer data asset";
    EXPECT_EQ(sparkRef.RuntimeKey(), "sparks/ember");
}

TEST_F(PrefabFixture, ATypedReferenceLoadsThroughTheAssetManager) {
    // The fixture has no data asset, so this test adds its own entry; the tear-down clears it with
    // the rest.
    CatalogueEntry ember;
    ember.address = "sparks/ember";
    ember.type = "DM.SparkData";
    ember.factory = [] { return std::shared_ptr<Object>(ScriptableObject::CreateInstance<DM::SparkData>()); };
    AssetDatabase::AddAsset(ember);
    DM::AssetReferenceSparkData reference("sparks/ember");
    // The manager takes the typed reference in place of a key and files the asset under the
    // reference's address, in the group named here.
    Task<Ref<DM::SparkData>> load = manager->Load<DM::SparkData>(reference, AssetGroup::Global, "spark test");
    Step();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(load.Result());
    EXPECT_TRUE(Filed(manager, AssetGroup::Global, "sparks/ember"));
}

} // namespace
