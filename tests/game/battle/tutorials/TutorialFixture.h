#pragma once
// The fixture of the tutorial fights: the fight-flow fixture's battle scene
// (a real fight manager, the real avatar, a tiny beast whose clips end a
// frame after they start) plus what a tutorial reaches: the input service
// with a mouse and a keyboard, a main camera, a fight screen whose elements
// are real views (left unbound: the screen has no fight manager here), and a
// real weapon controller with two loaded abilities, two buttons in an
// ability row, the end-turn button and the consumables row. Its turns are
// held until the test (or EndTurn) lets them go. The beast carries a spare,
// non-vital core on a bone of its own and a barrier tile, and the tutorial
// highlight data naming both bones.
// The tutorial prefabs are built in code with prompts, a black screen and a
// conversation overlay double.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/Behaviour.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Time.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/ArmorInfoListView.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/TileModifierListView.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/FightFlowFixture.h"
#include "game/battle/fight/FightView.h"
#include "game/battle/fight/FightViewController.h"
#include "game/core/WorldCamera.h"
#include "game/battle/fight/tutorials/BattleTutorial1Controller.h"
#include "game/battle/fight/tutorials/BattleTutorial2Controller.h"
#include "game/battle/fight/tutorials/TutorialBeastTileHighlightData.h"
#include "game/core/Resource.h"
#include "game/core/ResourceView.h"
#include "game/data/AbilityData.h"
#include "game/data/Weapon.h"
#include "game/dialogue/BeastElementView.h"
#include "game/dialogue/BeastStatsView.h"
#include "game/dialogue/GenericTooltipView.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"
#include "game/dialogue/TutorialPointPrompt.h"
#include "game/dialogue/TutorialPrompt.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"
#include "support/battle/DialogueOverlayDouble.h"
#include "support/battle/TileBuilder.h"
#include "support/battle/WeaponHudBuilder.h"

namespace TutorialTests {

using namespace FightFlowTests;
using Engine::String;
using Engine::Vector2;
using Engine::Vector3;
using Harness = Engine::InputTestHarness;
using Testing::ResourceViewDouble;
using Testing::WeaponDouble;
using Testing::WeaponHud::AbilityButton;
using Testing::WeaponHud::ConsumablesRow;
using Testing::WeaponHud::Label;
using Testing::WeaponHud::Rect;
using Testing::WeaponHud::ViewOn;

// Stands in for the highlight's overlay effect.
class OverlayEffect : public Engine::MonoBehaviour {};

// The real controller, equipped for real; each player turn is held until the
// test lets one go (Release) or the controller ends the turn.
class HeldTurnWeapon : public DM::WeaponViewController {
public:
    int turns = 0;
    int released = 0;
    int endTurnCalls = 0;

    Task<> ResolveTurn() override {
        ++turns;
        trace().push_back("player turn " + std::to_string(turns - 1));
        isInTurn = true;
        return Hold();
    }
    Task<> EndTurn() override {
        ++endTurnCalls;
        ++released;
        return WeaponViewController::EndTurn();
    }

private:
    Task<> Hold() {
        while (released == 0) {
            Engine::NextFrame frame;
            co_await frame;
        }
        --released;
        isInTurn = false;
    }
};

// The input service's actions the weapon controller looks up.
inline const char* const kServiceActions = R"({
  "actionMaps": [
    { "name": "Battle", "actions": [
        { "name": "Aim", "type": "Value", "expectedControlType": "Vector2", "bindings": [ { "path": "<Pointer>/position" } ] },
        { "name": "NudgeLeft", "type": "Button", "bindings": [ { "path": "<Keyboard>/a" } ] },
        { "name": "NudgeRight", "type": "Button", "bindings": [ { "path": "<Keyboard>/d" } ] } ] },
    { "name": "UI", "actions": [
        { "name": "Click", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "LeftClick", "type": "Button", "bindings": [ { "path": "<Mouse>/leftButton" } ] },
        { "name": "RightClick", "type": "Button", "bindings": [ { "path": "<Mouse>/rightButton" } ] } ] }
  ]
})";

class TutorialTest : public FightFlowTest {
protected:
    static constexpr const char* kOverlay = "test/tutorial/overlay";

    // The round loop's banner comes from the game's content.
    TutorialTest() { useContent = true; }

    void SetUp() override {
        FightFlowTest::SetUp();
        Testing::DialogueOverlayDouble::log() = {};
        Testing::DialogueOverlayDouble::Register(kOverlay);
        mouse = Harness::AddDevice<Engine::Mouse>();
        keyboard = Harness::AddDevice<Engine::Keyboard>();
        serviceActions = Engine::InputActionAsset::FromJson(kServiceActions);
        Ref<GameObject> service = GameObject::New("InputManager");
        service->SetActive(false);
        service->AddComponent<Engine::PlayerInput>()->actions(Ref<Engine::InputActionAsset>(serviceActions));
        input = service->AddComponent<Kelmo::KelmoInput>();
        input->logDebug = false;
        Kelmo::NavigationScheme scheme;
        scheme.name = Kelmo::ToggleButtonGroup::DefaultContext;
        input->navigationSchemes.push_back(scheme);
        service->SetActive(true);

        Ref<GameObject> cameraObject = GameObject::New<Engine::Camera>("Main Camera");
        cameraObject->tag("MainCamera");
        mainCamera = cameraObject->GetComponent<Engine::Camera>();
        mainCamera->orthographicSize(640.0f);

        MakeScreen();
        MakeWeapon();
        BuildBeast();
    }
    void TearDown() override {
        Testing::DialogueOverlayDouble::log() = {};
        tutorialPrefab.reset();
        FightFlowTest::TearDown();
    }

    // -- The scene ------------------------------------------------------------

    // A stat row: a counter with a tooltip on the screen's shared panel.
    Ref<DM::ResourceView> Row(const std::string& name, const Ref<GameObject>& parent) {
        Ref<GameObject> go = Rect(name, parent);
        go->AddComponent<DM::ShowTooltipWhenSelected>()->tooltipView = tooltipPanel;
        return go->AddComponent<ResourceViewDouble>();
    }

    void MakeScreen() {
        Ref<GameObject> go = Rect("Fight Screen", {});
        go->SetActive(false);
        screen = go->AddComponent<DM::FightViewController>();
        Ref<GameObject> tip = Rect("Tooltip", go);
        tooltipPanel = tip->AddComponent<DM::GenericTooltipView>();
        tooltipPanel->canvas = tip->AddComponent<Engine::Canvas>();
        Ref<GameObject> panelObject = Rect("Beast Panel", go);
        panelObject->AddComponent<Kelmo::ToggleButtonGroup>();
        Ref<DM::BeastStatsView> panel = panelObject->AddComponent<DM::BeastStatsView>();
        panel->nameField = Label("Name", panelObject);
        panel->elementView = ViewOn<DM::BeastElementView>("Element", panelObject);
        panel->levelView = Row("Level", panelObject);
        panel->aggroView = Row("Aggro", panelObject);
        panel->strengthView = Row("Strength", panelObject);
        panel->defenseView = Row("Defense", panelObject);
        screen->beastView = panel;
        screen->fleeView = Row("Rampage", go);
        screen->beastConditionViewParent = Ref<Engine::Transform>(Rect("Conditions", go)->transform());
        screen->beastTileModifiersView = ViewOn<DM::TileModifierListView>("Tile Modifiers", go);
        screen->essenceView = ViewOn<DM::EssenceView>("Essence", go);
        screen->companionsView = ViewOn<DM::CompanionsView>("Companions", go);
        screen->statusEffectListView = ViewOn<DM::StatusEffectListView>("Statuses", go);
        screen->armorInfoListView = ViewOn<DM::ArmorInfoListView>("Armour", go);
        screen->healthDisplay = ViewOn<ResourceViewDouble>("Health", go);
        screen->healthDelayDisplay = ViewOn<ResourceViewDouble>("Health Delay", go);
        screen->blockDisplay = ViewOn<ResourceViewDouble>("Block", go);
        screen->chargeDisplay = ViewOn<ResourceViewDouble>("Charge", go);
        // The camera fit at the fight's start.
        Ref<Engine::RectTransform> canvas = go->GetComponent<Engine::RectTransform>();
        canvas->sizeDelta(Vector2(1920.0f, 1080.0f));
        screen->canvasTransform = canvas;
        screen->view = ViewOn<DM::FightView>("View", go);
        screen->view->playfield = Rect("Playfield", go)->GetComponent<Engine::RectTransform>();
        screen->view->playfield->sizeDelta(Vector2(1920.0f, 1080.0f));
        Ref<DM::WorldCamera> world = mainCamera->gameObject()->AddComponent<DM::WorldCamera>();
        world->camera = mainCamera;
        screen->worldCamera = world;
        go->SetActive(true);
        // Set after waking: the screen does not bind the views here.
        screen->fightManager = fight;
    }

    // An ability prefab under a new address, and its data.
    Ref<DM::AbilityData> AbilityAsset(const char* name, int32_t chargeCost) {
        std::shared_ptr<DM::AbilityData> data = Engine::ScriptableObject::CreateInstance<DM::AbilityData>();
        data->name(name);
        data->displayName = name;
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::SwordShieldAbility>(name);
        Ref<DM::SwordShieldAbility> ability = prefab->GetComponent<DM::SwordShieldAbility>();
        ability->abilityData = Ref<DM::AbilityData>(data);
        ability->baseChargeCost = chargeCost;
        prefabs.push_back(prefab);
        dataAssets.push_back(data);
        data->abilityPrefab =
            Testing::WeaponHud::RegisterPrefab(prefab, std::string("test/tutorial/abilities/") + name);
        return Ref<DM::AbilityData>(data);
    }

    void MakeWeapon() {
        Ref<GameObject> hud = Rect("Weapon HUD", {});
        hud->AddComponent<Kelmo::ToggleButtonGroup>();
        Ref<GameObject> go = Rect("Controller", hud);
        go->SetActive(false);
        sword = go->AddComponent<HeldTurnWeapon>();
        sword->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        Ref<GameObject> row = Rect("Ability Row", go);
        sword->abilityViews.push_back(AbilityButton("Strike", row));
        sword->abilityViews.push_back(AbilityButton("Special", row));
        sword->endTurnButton = Rect("End Turn", go)->AddComponent<Kelmo::ToggleButton>();
        sword->consumablesView = ConsumablesRow(go);
        go->SetActive(true);
        std::shared_ptr<WeaponDouble> piece = Engine::ScriptableObject::CreateInstance<WeaponDouble>();
        piece->abilities = {AbilityAsset("Strike", 0), AbilityAsset("Special", kSpecialCost)};
        dataAssets.push_back(piece);
        sword->SetEquipment({Ref<DM::Weapon>(piece)});
    }

    // The fixture's beast, with a spare non-vital core (dropping motes), a
    // barrier, and the highlight data naming the spine.
    void BuildBeast() {
        Testing::BeastBuilder& prefab = BeastPrefab();
        Ref<GameObject> spine = prefab.root->transform()->Find("Spine")->gameObject();
        spareCoreName = "Spare";
        // On a bone of its own: a core's death takes its bone's tiles with it.
        Ref<GameObject> arm = prefab.Bone("Arm");
        Ref<DM::BeastCore> spare = prefab.AddTile<DM::BeastCore>(arm, spareCoreName);
        spare->gameObject()->AddComponent<DM::MoteDropper>();
        vitalCoreDropper = prefab.beast->vitals[0]->gameObject()->AddComponent<DM::MoteDropper>();
        Ref<DM::BeastBarrier> barrier = prefab.AddTile<DM::BeastBarrier>(spine, "Shell");
        barrier->GetComponent<DM::TileData>()->type = DM::TileType::Barrier;
        Ref<DM::TutorialBeastTileHighlightData> highlight =
            prefab.root->AddComponent<DM::TutorialBeastTileHighlightData>();
        highlight->bodyPartsToHide = {spine, arm};
    }

    // -- The tutorial prefabs ----------------------------------------------------

    template <class P>
    Ref<P> Prompt(const std::string& name, const Ref<GameObject>& parent) {
        Ref<GameObject> go = Rect(name, parent);
        Ref<P> prompt = go->AddComponent<P>();
        prompt->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        if constexpr (std::is_same_v<P, DM::TutorialPointPrompt>)
            prompt->continuePrompt = Rect(name + " Continue", go)->AddComponent<Engine::CanvasGroup>();
        return prompt;
    }

    // The canvas, the black screen and the overlay reference of either tutorial.
    template <class C>
    Ref<C> TutorialShell(const char* name) {
        tutorialPrefab = GameObject::NewAsset<Engine::RectTransform, Engine::Canvas>(name);
        Ref<GameObject> root(tutorialPrefab);
        Ref<C> controller = root->AddComponent<C>();
        controller->canvas = root->GetComponent<Engine::Canvas>();
        Ref<GameObject> fade = Rect("Fade", root);
        controller->fadeToBlack = fade->AddComponent<Engine::CanvasGroup>();
        controller->fadeToBlack->alpha(0.0f);
        controller->dialogueOverlay = Engine::AssetReferenceGameObject(String(kOverlay));
        return controller;
    }

    static DM::AssetReferenceDialogueData Conversation(const char* key) {
        return DM::AssetReferenceDialogueData(String(key));
    }

    Ref<DM::BattleTutorial1Controller> Tutorial1Prefab() {
        Ref<DM::BattleTutorial1Controller> c = TutorialShell<DM::BattleTutorial1Controller>("Tutorial 1");
        Ref<GameObject> root = c->gameObject();
        c->phase3->selectAbilityPrompt = Prompt<DM::TutorialPrompt>("Select", root);
        c->phase3->fireAbilityPrompt = Prompt<DM::TutorialPrompt>("Fire", root);
        Ref<GameObject> camera = Rect("Highlight Camera", root);
        camera->SetActive(false);
        c->phase4->highlightCamera = camera->AddComponent<Engine::Camera>();
        c->phase4->firstHighlightMask = 1 << 8;
        c->phase4->secondHighlightMask = 1 << 9;
        c->phase4->firstPointPrompt = Prompt<DM::TutorialPointPrompt>("Point 1", root);
        c->phase4->secondPointPrompt = Prompt<DM::TutorialPointPrompt>("Point 2", root);
        c->phase4->highlightOverlay = Rect("Overlay", root)->AddComponent<OverlayEffect>();
        c->phase4->highlightOverlay->enabled(false);
        c->phase5->endTurnPrompt = Prompt<DM::TutorialPrompt>("End Turn", root);
        c->phase6->tooltipPrompt = Prompt<DM::TutorialPrompt>("Defense", root);
        c->phase7->aimPrompt = Prompt<DM::TutorialPrompt>("Aim", root);
        c->phase8->conversation = Conversation("test/conversations/core");
        c->phase9->tooltipPrompt = Prompt<DM::TutorialPrompt>("Strength", root);
        c->phase10->reminderPrompt = Prompt<DM::TutorialPrompt>("Reminder", root);
        c->phase10->conversation = Conversation("test/conversations/last");
        return c;
    }

    Ref<DM::BattleTutorial2Controller> Tutorial2Prefab() {
        Ref<DM::BattleTutorial2Controller> c = TutorialShell<DM::BattleTutorial2Controller>("Tutorial 2");
        Ref<GameObject> root = c->gameObject();
        c->rampageDialogue = Conversation("test/conversations/rampage");
        c->phase2->chargePrompt = Prompt<DM::TutorialPrompt>("Charge", root);
        c->phase2->specialPrompt = Prompt<DM::TutorialPrompt>("Special", root);
        // The weapon HUD's group holds the default context's focus all along.
        c->phase2->focusContext = "Tutorial Test HUD";
        c->phase3->turnStartConversation = Conversation("test/conversations/counter");
        c->phase3->coreDeathConversation = Conversation("test/conversations/core");
        c->phase3->afterAggroConversation = Conversation("test/conversations/aggro");
        c->phase3->counterPrompt = Prompt<DM::TutorialPrompt>("Counter", root);
        c->phase3->aggroPrompt = Prompt<DM::TutorialPrompt>("Aggro", root);
        return c;
    }

    // Starts the fight with that tutorial prefab; returns its live copy.
    template <class C>
    Ref<C> StartTutorial(const Ref<C>& prefab, int aggro = 3) {
        auto data = Data(aggro);
        data->weaponViewController = sword;
        data->tutorialPrefab = prefab;
        started = Start(data);
        // Equipping loads the abilities first.
        StepUntil([this] { return started.IsCompleted(); }, 120);
        Ref<C> live = fight->tutorial.As<C>();
        return live;
    }

    // -- Driving -----------------------------------------------------------------

    template <class C>
    int PhaseOf(const Ref<C>& tutorial) const {
        return tutorial ? tutorial->phaseIndex + 1 : -1;
    }
    // Runs frames until the tutorial is in `phase` (from 1).
    template <class C>
    bool StepToPhase(const Ref<C>& tutorial, int phase, int limit = 3000) {
        StepUntil([&] { return PhaseOf(tutorial) == phase; }, limit);
        return PhaseOf(tutorial) == phase;
    }
    static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f) + 2; }
    void Seconds(float seconds) { Step(Frames(seconds)); }

    // Raises an avatar ability event as the weapon controller would.
    void Raise(const std::shared_ptr<DM::Avatar::AbilityEvent>& event, int ability = 0) {
        Task<> raised = event->Invoke(sword->playerAbilities()[ability]);
        Step();
        ASSERT_TRUE(raised.IsCompleted());
        raised.Result();
    }
    // Lets the player's running turn end.
    void EndTurn() { ++sword->released; }
    // Ends every player turn and conversation until the results scene has the fight's data.
    int PlayToResults(int limit = 5000) {
        return StepUntil(
            [this] {
                if (sword && sword->released == 0) ++sword->released;
                if (Talking() > 0) Testing::DialogueOverlayDouble::Finish();
                return static_cast<bool>(ResultsProbe::received());
            },
            limit);
    }

    // The fight's cores by name.
    Ref<DM::BeastCore> CoreNamed(const std::string& name) const {
        for (const Ref<DM::BeastCore>& core : fight->beast()->allCores())
            if (core->name() == String(name)) return core;
        return {};
    }
    Ref<DM::BeastCore> SpareCore() const { return CoreNamed(spareCoreName); }

    // Opens the tooltip of `row`, waits `open` seconds and closes it.
    void ReadTooltip(const Ref<DM::ResourceView>& row, float open) {
        Ref<DM::ShowTooltipWhenSelected> tooltip = row->GetComponent<DM::ShowTooltipWhenSelected>();
        tooltip->onShow.Invoke();
        Seconds(open);
        tooltip->onHide.Invoke();
        Step(2);
    }

    static float Alpha(const Ref<DM::TutorialPrompt>& prompt) { return prompt->canvasGroup->alpha(); }
    static bool Shown(const Engine::Component* element) { return element && element->gameObject()->activeSelf(); }

    // One HUD element and whether it should be showing.
    struct ShownCase {
        const char* name;
        const Engine::Component* element;
        bool shown;
    };
    static void ExpectShown(std::initializer_list<ShownCase> cases) {
        for (const ShownCase& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(Shown(c.element), c.shown);
        }
    }

    // Kills a beast part (a core or a scale) as a shot would.
    template <class T>
    static Task<> Kill(const Ref<T>& part) {
        return part->template GetComponent<DM::Entity>()->Die({}, false, true, true, nullptr);
    }

    static std::vector<std::string> Played() { return Testing::DialogueOverlayDouble::log().played; }
    static int Talking() { return static_cast<int>(Testing::DialogueOverlayDouble::log().running.size()); }

    static constexpr int32_t kSpecialCost = 20;

    std::shared_ptr<Engine::Mouse> mouse;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::InputActionAsset> serviceActions;
    Ref<Kelmo::KelmoInput> input;
    Ref<Engine::Camera> mainCamera;
    Ref<DM::FightViewController> screen;
    Ref<DM::GenericTooltipView> tooltipPanel;
    Ref<HeldTurnWeapon> sword;
    Ref<DM::MoteDropper> vitalCoreDropper;
    std::string spareCoreName;
    std::shared_ptr<GameObject> tutorialPrefab;
    std::vector<std::shared_ptr<Engine::Object>> dataAssets;
    Task<> started;
};

} // namespace TutorialTests
