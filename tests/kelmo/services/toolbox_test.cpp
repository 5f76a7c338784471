// The services root: manager creation, duplicates, menu loading through asset
// references; the build label, the boot scene's delay and the platform stubs.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/PlayerInput.h"
#include "kelmo/errors/ErrorController.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/menus/AlertMenuController.h"
#include "kelmo/platform/PlatformController.h"
#include "kelmo/services/BuildData.h"
#include "kelmo/services/InitializeScene.h"
#include "kelmo/services/KelmoBinding.h"
#include "kelmo/services/KelmoToolbox.h"
#include "kelmo/settings/BaseSettings.h"
#include "kelmo/settings/SettingsController.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using namespace Kelmo;

// Builds a toolbox from prefabs and follows it through start-up, menu requests and removal. Waking
// the toolbox creates its managers at once, whereas a first menu request returns a task that
// finishes only as the test steps frames. While such a request is pending it holds one count in
// the input manager's disableRequestCount, and every outcome has to give that count back. Smaller
// fixtures cover the build label, the boot delay and the platform stubs. The asset catalogue, the
// editor flag and the single instances are static, so the fixtures reset what they change.
constexpr const char* kActions = R"({
  "actionMaps": [
    { "name": "UI", "actions": [
        { "name": "Cancel", "type": "Button", "bindings": [ { "path": "<Keyboard>/escape" } ] },
        { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] }
  ]
})";
// The key ties a catalogue entry to the asset reference that asks for it, so both sides use the
// same constant.
constexpr const char* kAlertKey = "menus/alert";
constexpr const char* kErrorKey = "menus/error";

// The four manager prefabs, the alert and error menu prefabs in the
// catalogue, and a toolbox scene object built from them on demand.
class Toolbox : public ::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The catalogue is static, so entries and load counts from an earlier test must go before
        // new ones are added.
        AssetDatabase::Clear();
        // Registers a function that makes the prefab. Nothing is built until a menu is asked for.
        AddPrefab(kAlertKey, [] { return GameObject::NewAsset<AlertMenuController>("AlertMenu"); });
        AddPrefab(kErrorKey, [] { return GameObject::NewAsset<ErrorDisplayController>("ErrorMenu"); });
        actions = InputActionAsset::FromJson(kActions);

        inputAsset = GameObject::NewAsset("Input", {&TypeOf<PlayerInput>(), &TypeOf<KelmoInput>()});
        inputAsset->GetComponent<PlayerInput>()->actions(Ref<InputActionAsset>(actions));
        // Has to name the map in the JSON above.
        inputAsset->GetComponent<PlayerInput>()->defaultActionMap("UI");
        platformAsset = GameObject::NewAsset<PlatformController>("Platform");
        settingsAsset = GameObject::NewAsset("Settings", {&TypeOf<SettingsController>(), &TypeOf<InitializeSettings>()});
        errorAsset = GameObject::NewAsset<ErrorController>("Errors");
        errorAsset->GetComponent<ErrorController>()->errorMenu = AssetReferenceErrorMenu(kErrorKey);
    }
    void TearDown() override {
        // The reverse order of SetUp: the base class ends the test while the catalogue is still
        // filled, and then the entries go.
        EngineTest::TearDown();
        AssetDatabase::Clear();
    }

    static void AddPrefab(const char* key, std::function<std::shared_ptr<GameObject>()> make) {
        CatalogueEntry entry;
        entry.address = key;
        entry.type = "Engine.GameObject";
        // Captures the maker by value, because the factory runs long after this call has returned.
        entry.factory = [make] { return std::shared_ptr<Object>(make()); };
        AssetDatabase::AddAsset(entry);
    }

    // A toolbox, inactive until its fields are set, then woken.
    Ref<KelmoToolbox> MakeToolbox(bool withInput = true, bool withPlatform = true, bool withSettings = true,
                                  bool withErrors = true) {
        auto go = GameObject::New("Toolbox");
        // An active object would wake the component inside AddComponent, before a single prefab
        // field is set.
        go->SetActive(false);
        auto box = go->AddComponent<KelmoToolbox>();
        // A field left out stays empty, which is how a test asks for a missing prefab.
        if (withInput) box->inputManagerPrefab = inputAsset->GetComponent<KelmoInput>();
        if (withPlatform) box->platformManagerPrefab = platformAsset->GetComponent<PlatformController>();
        if (withSettings) box->settingsManagerPrefab = settingsAsset->GetComponent<SettingsController>();
        if (withErrors) box->errorManagerPrefab = errorAsset->GetComponent<ErrorController>();
        box->alertMenuReference = AssetReferenceAlertMenu(kAlertKey);
        // The managers are created during this call, so callers can check them without stepping a
        // frame.
        go->SetActive(true);
        return box;
    }

    std::shared_ptr<InputActionAsset> actions;
    std::shared_ptr<GameObject> inputAsset, platformAsset, settingsAsset, errorAsset;
};

TEST_F(Toolbox, CreatesTheFourManagersInOrderAtTheTopLevelUnderFixedNames) {
    Testing::LogCapture log;
    Ref<KelmoToolbox> box = MakeToolbox();
    ASSERT_EQ(KelmoToolbox::I, box);
    ASSERT_TRUE(box->errorManager());
    ASSERT_TRUE(box->platform());
    ASSERT_TRUE(box->input());
    ASSERT_TRUE(box->settings());
    // Creation order shows in the instance ids.
    EXPECT_LT(box->errorManager()->gameObject()->GetInstanceID(), box->platform()->gameObject()->GetInstanceID());
    EXPECT_LT(box->platform()->gameObject()->GetInstanceID(), box->input()->gameObject()->GetInstanceID());
    EXPECT_LT(box->input()->gameObject()->GetInstanceID(), box->settings()->gameObject()->GetInstanceID());
    EXPECT_EQ(box->errorManager()->gameObject()->name(), KelmoToolbox::ErrorManagerName);
    EXPECT_EQ(box->platform()->gameObject()->name(), KelmoToolbox::PlatformManagerName);
    EXPECT_EQ(box->input()->gameObject()->name(), KelmoToolbox::InputManagerName);
    EXPECT_EQ(box->settings()->gameObject()->name(), KelmoToolbox::SettingsManagerName);
    for (Transform* managerRoot : {box->errorManager()->transform(), box->platform()->transform(),
                                   box->input()->transform(), box->settings()->transform()})
        EXPECT_EQ(managerRoot->parent(), nullptr);
    // The managers keep their own single instances; the settings are built.
    EXPECT_EQ(KelmoInput::I, box->input());
    EXPECT_EQ(PlatformController::I, box->platform());
    EXPECT_EQ(SettingsController::I, box->settings());
    // The state must exist before the next line reads from it through a dotted key, which also
    // shows that the graphics child was built.
    ASSERT_TRUE(box->settings()->state());
    EXPECT_FLOAT_EQ(box->settings()->state()->GetFloat("graphics.uiScale"), 1.0f);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

TEST_F(Toolbox, AMissingPrefabLogsAnErrorAndStopsTheLaterManagers) {
    Testing::LogCapture log;
    // Creation runs errors, platform, input, settings. The gap at the third place leaves the first
    // two alive and the fourth uncreated.
    Ref<KelmoToolbox> box = MakeToolbox(/*withInput=*/false);
    EXPECT_TRUE(box->errorManager());
    EXPECT_TRUE(box->platform());
    EXPECT_FALSE(box->input());
    EXPECT_FALSE(box->settings()) << "the settings come after the missing input prefab";
    EXPECT_FALSE(SettingsController::I);
    // The message names the empty field, so the person who set up the scene can find it.
    EXPECT_EQ(log.CountContaining(LogType::Error, "inputManagerPrefab"), 1);
}

TEST_F(Toolbox, ASecondToolboxDestroysItsOwnObjectAndTouchesNothing) {
    Ref<KelmoToolbox> first = MakeToolbox();
    Ref<KelmoInput> input = first->input();
    Ref<KelmoToolbox> second = MakeToolbox();
    // Checked before the frame ends, while the duplicate still exists. Its destruction is delayed,
    // so it must already hold back from creating managers.
    EXPECT_FALSE(second->input()) << "the duplicate creates no managers";
    Step();
    EXPECT_FALSE(second) << "destroyed at the end of the frame";
    EXPECT_EQ(KelmoToolbox::I, first);
    // The first toolbox must keep its input manager. A duplicate that cleaned up shared objects on
    // its way out would break this.
    EXPECT_EQ(first->input(), input);
    EXPECT_EQ(KelmoInput::I, input);
    EXPECT_EQ(Object::FindObjectsOfType<KelmoInput>().size(), 1u);
}

TEST_F(Toolbox, TheToolboxSurvivesASceneChange) {
    SceneEntry next;
    next.name = "Next";
    // The next scene builds nothing, so a toolbox found after the change can only be the old one.
    next.builder = [](Scene) {};
    SceneManager::Register(next);
    Ref<KelmoToolbox> box = MakeToolbox();
    SceneManager::LoadScene("Next");
    // A scene change takes effect in the player loop and not inside LoadScene, so frames have to
    // run first.
    Step(2);
    EXPECT_TRUE(box);
    EXPECT_TRUE(box->input());
    EXPECT_TRUE(box->settings());
}

TEST_F(Toolbox, AMenuLoadsOnceWithInputDisabledAndLaterRequestsReturnItAtOnce) {
    Ref<KelmoToolbox> box = MakeToolbox();
    Step();
    // Counts are compared with this starting value, so the test does not depend on requests made
    // during start-up.
    const int before = box->input()->disableRequestCount;

    Task<Ref<AlertMenuController>> first = box->GetAlertMenu();
    EXPECT_FALSE(first.IsCompleted()) << "the prefab loads in a later frame";
    // Input is off while the menu loads, so the player cannot act on the screen beneath it.
    EXPECT_TRUE(box->input()->isDisabled());
    EXPECT_EQ(box->input()->disableRequestCount, before + 1);
    StepUntil([&] { return first.IsCompleted(); }, 10);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    Ref<AlertMenuController> menu = first.Result();
    ASSERT_TRUE(menu);
    EXPECT_EQ(box->alertMenu, menu);
    EXPECT_EQ(menu->transform()->parent(), box->transform()) << "kept under the toolbox";
    // The request made at the start is withdrawn once the menu is there. A missed withdrawal would
    // leave input off for good.
    EXPECT_EQ(box->input()->disableRequestCount, before);

    const int loads = AssetDatabase::LoadCount(kAlertKey);
    Task<Ref<AlertMenuController>> again = box->GetAlertMenu();
    ASSERT_TRUE(again.IsCompleted()) << "no frame is waited for a cached menu";
    EXPECT_EQ(again.Result(), menu);
    // Compares the load count from just before, which shows that the cached path does not go back
    // to the catalogue.
    EXPECT_EQ(AssetDatabase::LoadCount(kAlertKey), loads);
    EXPECT_EQ(box->input()->disableRequestCount, before);
}

TEST_F(Toolbox, OverlappingFirstRequestsShareOneLoadAndOneInstance) {
    Ref<KelmoToolbox> box = MakeToolbox();
    Step();
    Task<Ref<AlertMenuController>> a = box->GetAlertMenu();
    Task<Ref<AlertMenuController>> b = box->GetAlertMenu();
    // The second request joins the first one's load and adds no count of its own. Two counts with
    // one withdrawal would leave input disabled.
    EXPECT_EQ(box->input()->disableRequestCount, 1);
    StepUntil([&] { return a.IsCompleted() && b.IsCompleted(); }, 10);
    ASSERT_TRUE(a.IsCompletedSuccessfully());
    ASSERT_TRUE(b.IsCompletedSuccessfully());
    EXPECT_EQ(a.Result(), b.Result());
    // Looks for instances in the scene, because equal results alone would not reveal a second menu
    // that nobody refers to.
    EXPECT_EQ(Object::FindObjectsOfType<AlertMenuController>().size(), 1u);
    EXPECT_EQ(AssetDatabase::LoadCount(kAlertKey), 1);
    EXPECT_EQ(box->input()->disableRequestCount, 0);
}

TEST_F(Toolbox, AFailedLoadCachesNothingEnablesInputAndIsRetried) {
    Ref<KelmoToolbox> box = MakeToolbox();
    Step();
    // Set after the toolbox is up, so the failure hits the menu request and not the start-up.
    AssetDatabase::InjectFailure(kAlertKey, "no such menu");
    Task<Ref<AlertMenuController>> failed = box->GetAlertMenu();
    StepUntil([&] { return failed.IsCompleted(); }, 10);
    ASSERT_TRUE(failed.IsFaulted());
    // A failed attempt must leave the cache empty, or later requests would take the cached path
    // and return nothing.
    EXPECT_FALSE(box->alertMenu);
    EXPECT_EQ(box->input()->disableRequestCount, 0) << "the request is withdrawn on failure";

    AssetDatabase::ClearFailure(kAlertKey);
    Testing::LogCapture log;
    Task<Ref<AlertMenuController>> retried = box->GetAlertMenu();
    StepUntil([&] { return retried.IsCompleted(); }, 10);
    ASSERT_TRUE(retried.IsCompletedSuccessfully());
    EXPECT_TRUE(retried.Result());
    // An asset reference that still held the failed load would complain when asked to load again,
    // so the failure has to release it first.
    EXPECT_EQ(log.CountContaining(LogType::Error, "already been loaded"), 0) << "the failed load was dropped";
}

TEST_F(Toolbox, APrefabWithoutTheControllerFailsTheRequest) {
    // The load itself succeeds here. The request fails later, when the controller is not found on
    // the loaded object.
    AddPrefab("menus/empty", [] { return GameObject::NewAsset("Empty"); });
    Ref<KelmoToolbox> box = MakeToolbox();
    // Replaced before the first request, so no load of the normal alert menu is in progress.
    box->alertMenuReference = AssetReferenceAlertMenu("menus/empty");
    Task<Ref<AlertMenuController>> request = box->GetAlertMenu();
    StepUntil([&] { return request.IsCompleted(); }, 10);
    EXPECT_TRUE(request.IsFaulted());
    EXPECT_FALSE(box->alertMenu);
    // This failure comes after loading, and the count must be given back on this path as well.
    EXPECT_EQ(box->input()->disableRequestCount, 0);
}

TEST_F(Toolbox, ADestroyedMenuIsMadeAgainFromThePrefabAlreadyLoaded) {
    Ref<KelmoToolbox> box = MakeToolbox();
    Task<Ref<AlertMenuController>> first = box->GetAlertMenu();
    StepUntil([&] { return first.IsCompleted(); }, 10);
    Ref<AlertMenuController> menu = first.Result();
    // Destruction is carried out at the end of the frame, hence the step before the cache is
    // checked.
    Object::Destroy(Ref<Object>(menu->gameObject()));
    Step();
    // A Ref to a destroyed object tests as false, so the toolbox can notice the loss without being
    // told.
    ASSERT_FALSE(box->alertMenu);

    Testing::LogCapture log;
    Task<Ref<AlertMenuController>> again = box->GetAlertMenu();
    StepUntil([&] { return again.IsCompleted(); }, 10);
    ASSERT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(again.Result());
    EXPECT_NE(again.Result(), menu);
    // The second menu is a new instance of the prefab loaded the first time, so the count stays at
    // 1.
    EXPECT_EQ(AssetDatabase::LoadCount(kAlertKey), 1);
    EXPECT_EQ(log.CountContaining(LogType::Error, "already been loaded"), 0) << "the loaded prefab is reused";
}

class BuildLabel : public ::Testing::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        // The editor flag is static, so it goes back to the player setting for the tests that
        // follow.
        Application::isEditor(false);
        AssetDatabase::Clear();
    }
};

TEST_F(BuildLabel, WithoutTheAssetEachCallMakesANewObjectWithTheRunsLabel) {
    AssetDatabase::Clear();
    Application::isEditor(false);
    std::shared_ptr<BuildData> a = BuildData::I();
    std::shared_ptr<BuildData> b = BuildData::I();
    ASSERT_TRUE(a && b);
    // The fallback object is not kept, so a change made to one is not seen by the next caller.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->buildLabel, BuildData::PlayerLabel);
    // Switched between calls: the label is chosen when the object is made and not once per run.
    Application::isEditor(true);
    EXPECT_EQ(BuildData::I()->buildLabel, BuildData::EditorLabel);
}

TEST_F(BuildLabel, TheResourceAssetIsReturnedWhenPresent) {
    AssetDatabase::Clear();
    CatalogueEntry entry;
    entry.address = "build";
    entry.type = "Kelmo.BuildData";
    // The asset is found through its resource name, which is separate from the address above.
    entry.resource = BuildData::ResourceName;
    entry.factory = [] {
        auto data = ScriptableObject::CreateInstance<BuildData>();
        data->buildLabel = "1.2.3 (42)";
        return std::shared_ptr<Object>(data);
    };
    AssetDatabase::AddAsset(entry);
    std::shared_ptr<BuildData> a = BuildData::I();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->buildLabel, "1.2.3 (42)");
    // Here the second call returns the same object, unlike the fallback without an asset.
    EXPECT_EQ(BuildData::I(), a);
}

class BootScene : public ::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneEntry loading;
        loading.name = "Loading";
        // The boot component asks for a scene by number, so the index matters here and the name
        // serves just for the final check.
        loading.buildIndex = 1;
        // The builder runs on each load of the scene, which makes it a counter for repeated loads.
        loading.builder = [this](Scene) { ++loads; };
        SceneManager::Register(loading);
        Time::frameTime(0.25);
    }
    int loads = 0;
};

TEST_F(BootScene, LoadsSceneOneOnceTheDelayHasPassedAndNeverAgain) {
    struct Case {
        float delay;
        int framesBeforeLoad;  // whole frames of 0.25 s before the update that asks
    };
    // A delay of 0 loads in the first update. A delay of 2 s takes 2 / 0.25 = 8 updates: after 7
    // frames 1.75 s have passed and nothing is asked for, and the eighth brings the load.
    for (Case c : {Case{0.0f, 0}, Case{2.0f, 7}}) {
        SCOPED_TRACE(c.delay);
        // Ends play and starts it anew, so the second case does not inherit the time or the loaded
        // scene of the first.
        PlayerLoop::StopPlay();
        PlayerLoop::BeginPlay();
        Time::frameTime(0.25);
        // The fixture is shared by both cases, so the count starts again for each.
        loads = 0;
        auto boot = GameObject::New("Boot")->AddComponent<InitializeScene>();
        boot->delay = c.delay;
        Step(c.framesBeforeLoad);
        EXPECT_FALSE(boot->done);
        Step();
        EXPECT_TRUE(boot->done);
        // Gives the load time to happen and leaves further frames in which a boot object that
        // asked twice would raise the count.
        Step(3);
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(SceneManager::GetActiveScene().name(), "Loading");
    }
}

TEST(KelmoBindingStubs, AnswerFixedValuesAndWarnForTheRest) {
    Testing::LogCapture log;
    EXPECT_TRUE(KelmoBinding::HasCameraPermission());
    EXPECT_FALSE(KelmoBinding::IsMusicPlaying());
    EXPECT_EQ(KelmoBinding::GetCurrentLocaleData(), "");
    // The answer is empty text and not null. The comparison above might not tell the two apart, so
    // both are checked.
    EXPECT_FALSE(KelmoBinding::GetCurrentLocaleData().IsNull());
    // From here on, six calls have no fixed answer to give, and each one adds a warning. The three
    // queries above add none, which makes the total of 6.
    KelmoBinding::OpenAffiliate(std::any(7));
    KelmoBinding::LeaveReview();
    KelmoBinding::StartRecording();
    KelmoBinding::StopRecording(Rect(0, 0, 10, 10));
    KelmoBinding::SetStatusBar(1);
    KelmoBinding::ShowShareSheet(std::any(), std::any(), 1.0f, 2.0f);
    EXPECT_EQ(log.Count(LogType::Warning), 6);
    EXPECT_EQ(log.ErrorCount(), 0);
}

} // namespace
