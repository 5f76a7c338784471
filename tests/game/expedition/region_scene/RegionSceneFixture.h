/*
 * SetUp prepares data, catalogue prefabs and a transitioner, but no region scene. A test calls
 * BuildScene, which wires the objects while the root is inactive and then wakes them, and Enter,
 * which hands over the expedition and steps until the region is idle. From there Settle, Answer
 * and StepUntilArrival drive it. The catalogue, the focus tables, the arrivals and TestSpot's
 * hooks are static and shared by all tests, so SetUp and TearDown reset them.
 */
#pragma once
// The region scene built in code around the scene controller: map view (the
// authored cell view prefab), generator, prompt, statistics, game-over panel,
// companion bar and avatar token; the map object prefabs are made in code and
// known to the catalogue, so the set-up loads them as the game does. Behind
// it the persistent scene transitioner with its overlay, and stand-ins for
// the battle and the home base that note what they were handed; the global
// game state with an avatar and a fresh save folder.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/promise/Promise.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GamepadCursor.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneData.h"
#include "game/core/SceneTransitioner.h"
#include "game/core/SoundController.h"
#include "game/data/AvatarData.h"
#include "game/data/BeastData.h"
#include "game/data/BeastIdentity.h"
#include "game/data/BiomeData.h"
#include "game/data/CompanionData.h"
#include "game/data/DataTestSupport.h"
#include "game/data/ExpeditionData.h"
#include "game/data/QuestData.h"
#include "game/data/ScoringStatData.h"
#include "game/dialogue/DialogueManager.h"
#include "game/expedition/Beast.h"
#include "game/expedition/Clue.h"
#include "game/expedition/Companion.h"
#include "game/expedition/CompanionButtonView.h"
#include "game/expedition/CompanionView.h"
#include "game/expedition/CompanionViewController.h"
#include "game/expedition/CorruptionPool.h"
#include "game/expedition/GameOverViewController.h"
#include "game/expedition/Lure.h"
#include "game/expedition/Material.h"
#include "game/expedition/Obstacle.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"
#include "game/expedition/RegionChoiceOptionView.h"
#include "game/expedition/RegionChoiceView.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/RegionViewController.h"
#include "game/expedition/Settlement.h"
#include "game/expedition/Tower.h"
#include "game/expedition/Tracks.h"
#include "game/expedition/TrackingStatTracker.h"
#include "game/state/GlobalGameData.h"
#include "game/state/QuestManager.h"
#include "game/state/SaveSystem.h"
#include "game/state/TrackingData.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/OpenCloseView.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/ContentDir.h"

namespace RegionSceneTests {

using Engine::GameObject;
using Engine::Ref;
using Engine::String;
using Engine::Vector3Int;

// Builds a cell position from two axes; the three always add up to zero. C(2, -1) gives (2, -1,
// -1).
inline Vector3Int C(int32_t x, int32_t y) { return {x, y, -x - y}; }

inline String ContentRoot() {
    return String(DM_CONTENT_DIR);
}

// A map object for tests: counts its hooks and answers enter with the promise
// it is given (resolved when none).
class TestSpot : public DM::RegionObject {
    // Goes with ENGINE_DEFINE_TYPE in the .cpp, without which TypeOf<TestSpot>, as used by Prefab,
    // has no definition to refer to.
    ENGINE_TYPE(TestSpot, RegionObject)
public:
    // Points at the running test's journal and is null between tests, hence the check in both
    // hooks.
    static inline std::vector<std::string>* journal = nullptr;
    // Called anew for each enter, so a test can hand out a promise it resolves later and hold the
    // avatar's step open.
    static inline std::function<PromisePtr()> onEnter;

    PromisePtr OnAvatarEnter(const std::shared_ptr<DM::Region>& region) override {
        if (journal) journal->push_back("enter");
        // The base hook runs for its effects, but its promise is dropped: what the step waits for
        // is up to onEnter.
        RegionObject::OnAvatarEnter(region);
        return onEnter ? onEnter() : Engine::IPromise<>::Resolved();
    }
    PromisePtr OnAvatarExit(const std::shared_ptr<DM::Region>& region) override {
        if (journal) journal->push_back("exit");
        return RegionObject::OnAvatarExit(region);
    }
};

struct Arrival {
    DM::SceneID scene = DM::SceneID::None;
    std::shared_ptr<DM::SceneData> data;
};
// The static in an inline function is one list for the whole program, so the probes and the tests
// see the same one even from different source files.
inline std::vector<Arrival>& Arrivals() {
    static std::vector<Arrival> arrivals;
    return arrivals;
}

// Stands in for the battle and the home base: notes its hand-over and reports itself set up.
class ArrivalProbe : public Engine::MonoBehaviour, public DM::ISceneDataReceiver {
public:
    // Set by the scene's build function right after the component is added, which is before any
    // data is handed over.
    DM::SceneID scene = DM::SceneID::None;
    void OnReceivedData(std::shared_ptr<DM::SceneData> data) override {
        // Recorded before the scene is reported as set up, so a test that waits for an arrival can
        // stop while the transition is still finishing.
        Arrivals().push_back({scene, data});
        Engine::FireAndForget(DM::SceneTransitioner::I()->MarkSceneAsSetUp(true));
    }
};

// Finishes the loading overlay's open and close a frame after they begin.
class FinishOverlay : public Engine::MonoBehaviour {
protected:
    // Nothing in the test's animator ends an animation, so the overlay is asked each frame and
    // told that it has finished; without this a transition would stay stuck behind it.
    void Update() override {
        auto view = GetComponent<DM::LoadingOverlayView>();
        if (view && view->isAnimating()) view->Signal_OnAnimationComplete();
    }
};

// Owns everything a region test needs and keeps the parts as members for the tests to reach.
// Objects, abilities or sizes that should affect the generated region have to be set before Enter,
// since generation is part of the set-up it waits for.
class RegionSceneTest : public DataTests::DataTest {
protected:
    using Group = Kelmo::ToggleButtonGroup;

    void SetUp() override {
        // Drops catalogue entries left by another test and points the database at the content
        // folder before the base set-up runs.
        Engine::AssetDatabase::Clear();
        Engine::AssetDatabase::SetContentRoot(ContentRoot());
        DataTest::SetUp();
        // Kept so that TearDown can put it back; until then saves land in this test's own
        // temporary folder.
        previousDataPath_ = Engine::Application::persistentDataPath();
        Engine::Application::persistentDataPath(String(folder_.root()));
        DM::SaveSystem::lastSave = nullptr;
        // The focus tables are static: a group left over from an earlier test could otherwise hold
        // the focus or outrank the prompt.
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
        Group::minimumFocusPriority().Clear();
        // A fixed seed makes the generated region and the random choices the same on each run.
        // Drawing random numbers before Enter shifts what is generated.
        Engine::Random::InitState(46);
        Arrivals().clear();
        // Both hooks are set afresh, so an enter handler of an earlier test cannot answer in this
        // one.
        TestSpot::journal = &journal;
        TestSpot::onEnter = nullptr;

        game = DM::GlobalGameData::I();
        avatar = std::make_shared<DM::AvatarData>();
        game->avatarData(avatar);
        game->dialogueManager(std::make_shared<DM::DialogueManager>());
        auto quests = std::make_shared<DM::QuestManager>();
        // The manager gets an empty list instead of none, so walking the quests finds nothing.
        quests->allQuests = std::make_shared<Engine::List<Ref<DM::QuestData>>>();
        game->questManager(quests);

        MakeData();
        MakePrefabs();
        MakeTransitioner();
    }
    void TearDown() override {
        // For a failed test, prints the captured warnings and errors, which often name the cause;
        // plain log lines are left out.
        if (HasFailure())
            for (const Testing::LogEntry& entry : log.entries())
                if (entry.type != Engine::LogType::Log) std::cerr << "  logged: " << entry.condition.str() << '\n';
        // The pointer refers to a member of this fixture and would dangle once the test object is
        // gone.
        TestSpot::journal = nullptr;
        TestSpot::onEnter = nullptr;
        DM::SaveSystem::lastSave = nullptr;
        Arrivals().clear();
        DataTest::TearDown();
        Engine::AssetDatabase::Clear();
        Engine::Application::persistentDataPath(previousDataPath_);
        Group::focusedGroup().Clear();
        Group::pendingFocusGroups().Clear();
    }

    // ---- data

    void MakeData() {
        identity = Make<DM::BeastIdentity>("Drake");
        identity->displayName = "Drake";
        // The address carries the prefix the save system uses for beast identities, here followed
        // by "Drake"; the biome and the companions are addressed in the same way.
        identity->address(String(std::string(DM::SaveSystem::BeastIdentityPrefix) + "Drake"));
        biome = Make<DM::BiomeData>("Fen");
        biome->displayName = "Fen";
        biome->address(String(std::string(DM::SaveSystem::BiomePrefix) + "Fen"));
        biome->trackingData.backgroundColor = Engine::Color(0.25f, 0.5f, 0.75f, 1.0f);
        biome->trackingMoveSound.Path = "event:/Test/Step";
        // Test/Beast, Test/Clue and Test/Lure are missing from this list on purpose: BuildScene
        // gives them to the controller's own fields.
        for (const char* address : {"Test/Settlement", "Test/Pool", "Test/Tracks", "Test/Material", "Test/Obstacle",
                                    "Test/Spot", "Expedition/RegionCellView"})
            biome->trackingData.objectPrefabs.emplace_back(String(address));
        expedition = std::make_shared<DM::ExpeditionData>();
        expedition->biome(biome);
        expedition->beast(std::make_shared<DM::BeastData>(identity, 2));
        // The order counts: BuildScene takes these by index as the tracker's companions, traits
        // and resources.
        for (const char* name : {"CompanionsUsed", "BeastTraitsDiscovered", "ResourcesCollected"}) {
            auto stat = Make<DM::ScoringStatData>(name);
            stat->displayName = name;
            scoring.push_back(stat);
        }
    }

    // A prefab asset of T made for each load of `address`; `setUp` fills its fields.
    template <class T>
    void Prefab(const char* address, DM::RegionObjectType type, bool blocksPath,
                std::vector<DM::SpawnRelationship> relationships = {}, std::function<void(T&)> setUp = {}) {
        // Registers a catalogue entry instead of an object. Its factory runs at load time and
        // builds a new asset with the component T, so changes to one loaded asset do not carry
        // over to the next.
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        // Everything is captured by value because the factory runs long after Prefab has returned.
        // The address is captured as a bare pointer, though, so it must be a string literal or
        // something that lives as long as the entry.
        entry.factory = [=]() -> std::shared_ptr<Engine::Object> {
            auto asset = GameObject::NewAsset(address, {&Engine::TypeOf<T>()});
            Ref<T> obj = asset->template GetComponent<T>();
            obj->type = type;
            obj->blocksPath = blocksPath;
            obj->relationships = relationships;
            obj->displayName = address;
            // Runs after the common fields are set, so it may override any of them.
            if (setUp) setUp(*obj);
            return asset;
        };
        Engine::AssetDatabase::AddAsset(entry);
    }

    void MakePrefabs() {
        using DM::RegionObjectType;
        Prefab<DM::Expedition::Settlement>("Test/Settlement", RegionObjectType::Settlement, false);
        // The text "Leave" is also what Settle looks for to decline a fight; change the two
        // together.
        Prefab<DM::Expedition::Beast>("Test/Beast", RegionObjectType::Beast, false,
                                      {{3, RegionObjectType::Settlement}}, [](DM::Expedition::Beast& beast) {
                                          beast.fightButtonString = "Fight";
                                          beast.leaveButtonString = "Leave";
                                          beast.enterString = "You found the beast";
                                          beast.approachString = "The beast approaches";
                                          beast.ambushString = "Ambush!";
                                      });
        Prefab<DM::Expedition::CorruptionPool>("Test/Pool", RegionObjectType::CorruptionPool, false,
                                               {{2, RegionObjectType::Settlement}});
        Prefab<DM::Expedition::Tracks>("Test/Tracks", RegionObjectType::Tracks, false);
        Prefab<DM::Expedition::Clue>("Test/Clue", RegionObjectType::Clue, false);
        Prefab<DM::Expedition::Lure>("Test/Lure", RegionObjectType::Lure, false);
        Prefab<DM::Expedition::Material>("Test/Material", RegionObjectType::Material, false, {},
                                         [](DM::Expedition::Material& m) { m.materialValue = 2; });
        // The one prefab here that blocks the path. Its sound differs from the biome's step sound,
        // so a test can tell a refused move from a real one.
        Prefab<DM::Expedition::Obstacle>("Test/Obstacle", RegionObjectType::Obstacle, true, {},
                                         [](DM::Expedition::Obstacle& o) { o.blockMoveSound.Path = "event:/Test/Blocked"; });
        // A kind no rule generates: tests place it by hand.
        Prefab<TestSpot>("Test/Spot", RegionObjectType::Tower, false);
    }

    // A companion whose region-map prefab carries T.
    template <class T>
    Ref<DM::CompanionData> CompanionOf(const char* name) {
        // Makes the companion's data and a prefab for it, and links them both ways. The name
        // becomes part of both addresses, for example "Owl" gives "Test/Companions/Owl", so two
        // companions in one test need different names. The data is only returned; putting the
        // companion into play is up to the test.
        auto data = Make<DM::CompanionData>(name);
        data->address(String(std::string(DM::SaveSystem::CompanionPrefix) + name));
        data->displayName = name;
        data->trackingAbilityName = String(std::string(name) + " ability");
        data->trackingAbilityDescription = String(std::string(name) + " does things");
        const std::string address = std::string("Test/Companions/") + name;
        Engine::CatalogueEntry entry;
        entry.address = address;
        entry.type = "Engine.GameObject";
        // Takes the address as a std::string by value, unlike Prefab, because it is put together
        // here and would be gone by the time of the load.
        entry.factory = [data, address]() -> std::shared_ptr<Engine::Object> {
            auto asset = GameObject::NewAsset(address.c_str(), {&Engine::TypeOf<T>()});
            Ref<T> companion = asset->template GetComponent<T>();
            companion->companionData = data;
            companion->errorString = "Not there";
            return asset;
        };
        Engine::AssetDatabase::AddAsset(entry);
        // The data refers to the prefab by address alone; the asset is made when something loads
        // it.
        data->trackingPrefab = Engine::AssetReferenceGameObject(String(address));
        return data;
    }

    // ---- scenes

    void MakeTransitioner() {
        for (DM::SceneID id : {DM::SceneID::Battle, DM::SceneID::HomeBase}) {
            Engine::SceneManager::Register({DM::SceneTransitioner::GetActiveSceneName(id), -1,
                                            DM::SceneTransitioner::GetSceneName(id), [id](Engine::Scene) {
                                                auto probe = GameObject::New("Arrival")->AddComponent<ArrivalProbe>();
                                                probe->scene = id;
                                            }});
        }
        auto root = GameObject::New("Transitioner");
        auto overlayObject = GameObject::New("Overlay");
        overlayObject->transform()->SetParent(root->transform());
        auto overlay = overlayObject->AddComponent<DM::LoadingOverlayView>();
        overlayAnimator = Engine::AnimatorController::New("overlay");
        overlayAnimator->AddParameter(Kelmo::OpenCloseView::ParameterOpen, Engine::AnimatorControllerParameterType::Bool);
        overlayAnimator->AddParameter(Kelmo::OpenCloseView::ParameterInstant,
                                      Engine::AnimatorControllerParameterType::Float);
        // A single state with no way out: the overlay can set its parameters, and FinishOverlay
        // supplies the end of the animation.
        overlayAnimator->AddLayer("Base Layer").AddState("Idle");
        overlayObject->GetComponent<Engine::Animator>()->runtimeAnimatorController(
            Ref<Engine::RuntimeAnimatorController>(overlayAnimator));
        // Must sit on the overlay's own object, since it finds the view with GetComponent.
        overlayObject->AddComponent<FinishOverlay>();
        overlay->CloseInstantly();
        transitioner = root->AddComponent<DM::SceneTransitioner>();
        transitioner->loadingOverlay = overlay;
        // The region scene is being entered: the overlay is open until it reports itself set up.
        transitioner->isSceneSetUp = false;
    }

    // Makes a child of parent, with a RectTransform where UI needs one. Passing false to SetParent
    // keeps the child's local placement instead of its place in the world.
    static Ref<GameObject> Child(const Ref<GameObject>& parent, const char* name, bool rect = false) {
        auto child = rect ? GameObject::New<Engine::RectTransform>(name) : GameObject::New(name);
        child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    // The text component is added before the LocalizedText so that it can be found on the object
    // and assigned; Shown reads the result from that same component.
    static Ref<Kelmo::LocalizedText> Label(const Ref<GameObject>& parent, const char* name) {
        auto go = Child(parent, name, true);
        go->AddComponent<Engine::TextMeshProUGUI>();
        auto label = go->AddComponent<Kelmo::LocalizedText>();
        label->text = go->GetComponent<Engine::TMP_Text>();
        return label;
    }
    static String Shown(const Ref<Kelmo::LocalizedText>& label) { return label->text->text(); }

    // The scene; the root wakes once every field is set.
    void BuildScene(int32_t size = 3) {
        // Everything below hangs from an inactive root, so components can be added and linked in
        // any order without waking. Activating the root at the end wakes them together, with their
        // references set.
        root = GameObject::New("RegionScene");
        root->SetActive(false);
        controller = root->AddComponent<DM::RegionViewController>();
        controller->beastPrefab = Engine::AssetReferenceGameObject(String("Test/Beast"));
        controller->cluePrefab = Engine::AssetReferenceGameObject(String("Test/Clue"));
        controller->lurePrefab = Engine::AssetReferenceGameObject(String("Test/Lure"));
        controller->discoverBeastStat.Path = "event:/Test/Element";
        controller->discoverBeastStrength.Path = "event:/Test/Strength";
        controller->discoverBeastWeakness.Path = "event:/Test/Weakness";

        auto map = Child(root, "Map");
        controller->view = map->AddComponent<DM::RegionView>();
        auto cells = Child(map, "Cells");
        controller->view->cellViewPool = cells->AddComponent<Kelmo::PrefabPool>();
        // The pool's prefab is an asset, not an object placed in the scene.
        controller->view->cellViewPool->prefabInScene = false;
        controller->avatarToken = Child(root, "Avatar")->transform();
        controller->cellHighlight = Child(root, "Highlight");

        generator = Child(root, "Generator")->AddComponent<DM::RegionGenerator>();
        // The size must be in place before Enter starts the generation; a test can still change
        // it, or the objects, after BuildScene.
        generator->size = size;
        // Only these four kinds are asked of the generator. A test that wants a TestSpot or an
        // obstacle places it itself.
        generator->objects = {DM::GenerateObject(DM::RegionObjectType::Settlement, 1, 1),
                              DM::GenerateObject(DM::RegionObjectType::Beast, 1, 1),
                              DM::GenerateObject(DM::RegionObjectType::CorruptionPool, 3, 3),
                              DM::GenerateObject(DM::RegionObjectType::Material, 2, 2)};
        controller->regionGenerator = generator;

        tracker = Child(root, "Statistics")->AddComponent<DM::TrackingStatTracker>();
        // Picks by position from the list that MakeData filled.
        tracker->companionsUsed = scoring[0];
        tracker->beastTraitsDiscovered = scoring[1];
        tracker->resourcesCollected = scoring[2];
        controller->statTracker = tracker;

        BuildPrompt();
        BuildGameOver();
        BuildCompanionBar();
        root->SetActive(true);
    }

    // Builds the choice prompt: a controller on the outer object, the view with its button group
    // on the inner one, and a pool that makes one option view per choice.
    void BuildPrompt() {
        auto promptObject = Child(root, "Prompt", true);
        // Nothing here switches it on again, so it does not wake with the root; showing it is left
        // to the game code.
        promptObject->SetActive(false);
        auto viewObject = Child(promptObject, "View", true);
        prompt = promptObject->AddComponent<DM::RegionChoiceViewController>();
        promptView = viewObject->AddComponent<DM::RegionChoiceView>();
        prompt->view = promptView;
        prompt->toggleButtonGroup = viewObject->AddComponent<Kelmo::ToggleButtonGroup>();
        promptView->headerFieldStringEvent = Label(viewObject, "Header");
        auto pool = Child(viewObject, "Options", true)->AddComponent<Kelmo::PrefabPool>();
        pool->prefabInScene = false;
        // The option is an asset made in code: a button with its option view, and below it a
        // separate text object as its label. Answer and Settle read that label to find an option.
        auto option = GameObject::NewAsset(
            "Option", {&Engine::TypeOf<Engine::RectTransform>(), &Engine::TypeOf<Kelmo::ToggleButton>(),
                       &Engine::TypeOf<DM::RegionChoiceOptionView>()});
        auto label = GameObject::NewAsset("Label", {&Engine::TypeOf<Engine::TextMeshProUGUI>()});
        label->transform()->SetParent(option->transform(), false);
        Ref<DM::RegionChoiceOptionView> optionView = option->GetComponent<DM::RegionChoiceOptionView>();
        optionView->button = option->GetComponent<Kelmo::ToggleButton>();
        optionView->label = label->GetComponent<Engine::TMP_Text>();
        pool->prefab = optionView;
        // The pool is given a reference to the option view; these entries own the assets
        // themselves and keep them for the whole test.
        assets_.push_back(option);
        assets_.push_back(label);
        promptView->optionPool = pool;
        controller->choice = prompt;
    }

    // Unlike the prompt and the companion bar, this panel is not switched off on its own, so it
    // wakes with the root and hides itself. It needs the CanvasGroup on the same object for that.
    void BuildGameOver() {
        auto panel = Child(root, "GameOver", true);
        panel->AddComponent<Engine::CanvasGroup>();
        auto group = panel->AddComponent<Kelmo::ToggleButtonGroup>();
        auto button = Child(panel, "ReturnHome", true)->AddComponent<Kelmo::ToggleButton>();
        button->group(Ref<Engine::ToggleGroup>(group));
        gameOver = panel->AddComponent<DM::GameOverViewController>();
        gameOver->returnHomeButton = button;
        controller->gameOverView = gameOver;
    }

    // Builds the companion bar with its two modes: a list with the pooled companion buttons, and a
    // prompt with header, text and a cancel button. Each mode is one parent object, so the view
    // can switch a mode by switching that object.
    void BuildCompanionBar() {
        auto bar = Child(root, "CompanionBar", true);
        // Stays off when the root wakes, as the prompt does.
        bar->SetActive(false);
        auto listMode = Child(bar, "List", true);
        auto promptMode = Child(bar, "Prompt", true);
        barView = bar->AddComponent<DM::Expedition::CompanionView>();
        barView->listModeObjects = {listMode};
        barView->promptModeObjects = {promptMode};
        barView->promptHeaderStringEvent = Label(promptMode, "Header");
        barView->promptFieldStringEvent = Label(promptMode, "Text");
        barView->cancelButton = Child(promptMode, "Cancel", true)->AddComponent<Kelmo::ToggleButton>();
        barView->companionButtonPool = Child(listMode, "Buttons", true)->AddComponent<Kelmo::PrefabPool>();
        barView->companionButtonPool->prefabInScene = false;

        auto button = GameObject::NewAsset(
            "CompanionButton", {&Engine::TypeOf<Engine::RectTransform>(), &Engine::TypeOf<Kelmo::ToggleButton>(),
                                &Engine::TypeOf<Engine::Image>(), &Engine::TypeOf<DM::CompanionButtonView>()});
        auto nameText = GameObject::NewAsset(
            "Name", {&Engine::TypeOf<Engine::TextMeshProUGUI>(), &Engine::TypeOf<Kelmo::LocalizedText>()});
        auto abilityText = GameObject::NewAsset(
            "Ability", {&Engine::TypeOf<Engine::TextMeshProUGUI>(), &Engine::TypeOf<Kelmo::LocalizedText>()});
        auto bubble = GameObject::NewAsset("Bubble", {});
        // The texts and the bubble are separate assets and have to be hung under the button, so
        // that a copy of the button brings its own with it.
        for (const auto& child : {nameText, abilityText, bubble}) child->transform()->SetParent(button->transform(), false);
        Ref<DM::CompanionButtonView> buttonView = button->GetComponent<DM::CompanionButtonView>();
        buttonView->button = button->GetComponent<Kelmo::ToggleButton>();
        buttonView->icon = button->GetComponent<Engine::Image>();
        buttonView->nameStringEvent = nameText->GetComponent<Kelmo::LocalizedText>();
        // Each localized text must be told which text component it writes to; here it is the one
        // on its own object.
        buttonView->nameStringEvent->text = nameText->GetComponent<Engine::TMP_Text>();
        buttonView->abilityStringEvent = abilityText->GetComponent<Kelmo::LocalizedText>();
        buttonView->abilityStringEvent->text = abilityText->GetComponent<Engine::TMP_Text>();
        buttonView->speechBubble = bubble;
        barView->companionButtonPool->prefab = buttonView;
        for (const auto& asset : {button, nameText, abilityText, bubble}) assets_.push_back(asset);

        bar_ = bar->AddComponent<DM::CompanionViewController>();
        bar_->view = barView;
        // The bar and the scene controller refer to each other, so BuildCompanionBar needs the
        // controller to exist already.
        bar_->regionViewController = controller;
        controller->companionViewController = bar_;
    }

    // ---- driving

    // Hands the expedition over as a transition does and steps until the set-up is done.
    void Enter(std::shared_ptr<DM::SceneData> data = nullptr, int frames = 300) {
        // Without data of its own, the test enters with just the fixture's expedition.
        if (!data) data = std::make_shared<DM::SceneData>(expedition);
        // Calls the receiver hook directly; no transition runs, so the transitioner still counts
        // the scene as not set up until the controller reports it.
        controller->OnReceivedData(data);
        // Both conditions are needed: the controller may count as started while reactions queued
        // by the set-up are still being worked off.
        StepUntil([this] { return controller->isStarted && !controller->reactionTree()->isResolving(); }, frames);
    }
    std::shared_ptr<DM::Region> region() const { return controller->region(); }
    std::shared_ptr<DM::RegionStats> stats() const { return controller->stats(); }
    // Takes the object of that kind closest to the centre, which matters where there are several,
    // such as the pools. Null when the region has none.
    std::shared_ptr<DM::RegionCell> CellOf(DM::RegionObjectType type) const {
        auto obj = region()->GetClosestObject(Vector3Int::zero(), {type});
        return obj ? region()->GetCell(obj->coords()) : nullptr;
    }
    // A free cell (no object) other than those given.
    std::shared_ptr<DM::RegionCell> FreeCell(std::vector<Vector3Int> besides = {}) const {
        // Returns the first match in the region's own cell order, or null when none is left. Pass
        // the coordinates of a first result to get a second, different cell. The avatar's position
        // is not looked at, so exclude it if it matters.
        for (const auto& cell : region()->allCells()) {
            if (cell->regionObject()) continue;
            bool excluded = false;
            for (Vector3Int b : besides) excluded = excluded || b == cell->coords();
            if (!excluded) return cell;
        }
        return nullptr;
    }
    // Steps until the tree is idle, declining any fight the beast offers on the way.
    void Settle(int frames = 300) {
        // A pending fight offer would keep the tree busy for good, so it is declined as soon as it
        // shows. Prompts without a "Leave" option are left alone and have to be answered by the
        // test.
        StepUntil(
            [this] {
                for (const auto& option : Options())
                    if (option->label->text().str() == "Leave") {
                        // The click can change the options and start new reactions, so this pass
                        // ends here and the tree is looked at again on the next one.
                        option->button->onClicked.Invoke();
                        return false;
                    }
                return !controller->reactionTree()->isResolving();
            },
            frames);
    }
    // The option buttons of the prompt now, in order.
    std::vector<Ref<DM::RegionChoiceOptionView>> Options() const {
        std::vector<Ref<DM::RegionChoiceOptionView>> out;
        // Kept in a local so that the list outlives the loop over its items. The caller gets a
        // copy, and a click that changes the pool does not disturb its loop.
        const auto all = promptView->optionPool->GetAll<DM::RegionChoiceOptionView>();
        for (const auto& option : all.items()) out.push_back(option);
        return out;
    }
    // Steps until the prompt offers its options, then confirms the one labelled `label`.
    void Answer(const std::string& label) {
        // Waits for any option at all, then looks for an exact match of the text. A missing label
        // is reported as a failure that does not stop the test, and nothing is clicked.
        StepUntil([this] { return !Options().empty(); }, 300);
        for (const auto& option : Options()) {
            if (option->label->text().str() == label) {
                option->button->onClicked.Invoke();
                return;
            }
        }
        ADD_FAILURE() << "the prompt offers no option " << label;
    }
    bool StepUntilArrival(int frames = 400) {
        StepUntil([] { return !Arrivals().empty(); }, frames);
        return !Arrivals().empty();
    }

    // Captures from the construction of the fixture on, so TearDown can also show what was logged
    // during SetUp.
    Testing::LogCapture log;
    Testing::TempFolder folder_{"region_scene"};
    Engine::String previousDataPath_;
    // The enter and exit calls of TestSpot in the order they came; tests can add their own entries
    // to check what happened in between.
    std::vector<std::string> journal;

    Ref<DM::GlobalGameData> game;
    std::shared_ptr<DM::AvatarData> avatar;
    Ref<DM::BeastIdentity> identity;
    Ref<DM::BiomeData> biome;
    std::shared_ptr<DM::ExpeditionData> expedition;
    std::vector<Ref<DM::ScoringStatData>> scoring;

    // Owns the animator's controller for the whole test; the overlay's animator is given only a
    // reference to it.
    std::shared_ptr<Engine::AnimatorController> overlayAnimator;
    Ref<DM::SceneTransitioner> transitioner;
    // Null, like the scene references below it, until BuildScene has run.
    Ref<GameObject> root;
    Ref<DM::RegionViewController> controller;
    Ref<DM::RegionGenerator> generator;
    Ref<DM::TrackingStatTracker> tracker;
    Ref<DM::RegionChoiceViewController> prompt;
    Ref<DM::RegionChoiceView> promptView;
    Ref<DM::GameOverViewController> gameOver;
    Ref<DM::Expedition::CompanionView> barView;
    Ref<DM::CompanionViewController> bar_;

private:
    // Owns the prefab assets built in code for the option and companion button pools, children
    // included.
    std::vector<std::shared_ptr<GameObject>> assets_;
};

} // namespace RegionSceneTests
