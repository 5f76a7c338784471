// Cost of one whole player turn with the bow: the turn start's ammo
// conversion, then two abilities chosen by hotkey, aimed with the stick for
// some frames and fired (the avatar flies ten steps through a beast of 200
// square tiles), then the turn's end and pause; stepped frame by frame and
// reported per turn, with the frames per turn as a counter.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/AssetReference.h"
#include "engine/assets/CatalogueEntry.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputTestHarness.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PlayerInput.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/textmesh/TextMeshProUGUI.h"
#include "game/battle/ability/BowAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/BowViewController.h"
#include "game/battle/avatar/ConsumablesView.h"
#include "game/battle/avatar/ConsumableTooltipView.h"
#include "game/battle/avatar/IndicatorView.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/battle/fight/World.h"
#include "game/core/ResourceView.h"
#include "game/data/AbilityData.h"
#include "game/data/AbilityVariable.h"
#include "game/data/Weapon.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"
#include "BeastTileKit.h"

namespace {

using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Engine::Vector3;
using Harness = Engine::InputTestHarness;

// This number ties three things together: the layer name, the layers of the base collision and the
// layer of each tile. They have to agree for the tiles to count as something to bounce off.
constexpr int32_t kTileLayer = 10;
constexpr int kColumns = 20;
constexpr int kRows = 10;  // 200 tiles
// Frames the stick is held for each ability, so a turn with two abilities spends 40 frames on
// aiming.
constexpr int kAimFrames = 20;

// The map covers aiming only. The number keys, the south button and Enter that the benchmark
// presses have no binding here, and the nudge and rotate keys are bound but not pressed.
const char* const kServiceActions = R"({
  "actionMaps": [
    { "name": "Battle", "actions": [
        { "name": "Aim", "type": "Value", "expectedControlType": "Vector2", "bindings": [
            { "path": "<Gamepad>/leftStick" } ] },
        { "name": "NudgeLeft", "type": "Button", "bindings": [ { "path": "<Keyboard>/a" } ] },
        { "name": "NudgeRight", "type": "Button", "bindings": [ { "path": "<Keyboard>/d" } ] },
        { "name": "RotateLeft", "type": "Button", "bindings": [ { "path": "<Keyboard>/q" } ] },
        { "name": "RotateRight", "type": "Button", "bindings": [ { "path": "<Keyboard>/e" } ] } ] }
  ]
})";

// The least a resource view needs: it keeps the resource it is given, or null once cleared, and
// draws nothing itself. It fills the cost, combo and ammo slots of the HUD.
class CounterView : public DM::ResourceView {
public:
    void SetResource(std::shared_ptr<DM::Resource> value) override { resource(std::move(value)); }
    void ClearResource() override { resource(nullptr); }
};

// A weapon backed by a plain list. GetAllAbilities returns a copy of the list as it stands at the
// call, so the abilities must be filled in before the kit is handed to the controller.
class BowKit : public DM::Weapon {
public:
    std::vector<Ref<DM::AbilityData>> abilities;
    DM::WeaponType weaponType() const override { return DM::WeaponType::Bow; }
    std::vector<Ref<DM::AbilityData>> GetAllAbilities() const override { return abilities; }
    bool ConflictsWith(const Ref<DM::Weapon>&) const override { return false; }
};

// An empty parent leaves the object at the root, which is how the HUD itself is made; the other
// rects hang below it.
Ref<GameObject> Rect(const std::string& name, const Ref<GameObject>& parent) {
    Ref<GameObject> go = GameObject::New<Engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The fight: a beast of 200 tiles on the bounce layer, the avatar below it,
// the bow controller with its HUD and two bow abilities of ten steps.
struct TurnScene {
    // The order matters, as later steps take what earlier ones made: the fight needs the beast and
    // the avatar, and the controller is equipped to the avatar last.
    TurnScene() {
        Engine::PlayerLoop::BeginPlay();
        // These are static calls on state shared by the whole process, so each scene sets them
        // itself and does not depend on what ran before.
        DM::World::Unfreeze();
        DM::World::timeScale(1.0f);
        Engine::LayerMask::SetLayerName(kTileLayer, "BenchTiles");
        settings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        settings->baseCollision->layers = {static_cast<DM::GameLayer>(kTileLayer)};
        visuals = Engine::ScriptableObject::CreateInstance<DM::VisualSettings>();
        // Both settings objects are in place before the first battle object is created, so
        // anything made later can read them.
        DM::SettingsManager::I()->game = Ref<DM::GameSettings>(settings);
        DM::SettingsManager::I()->visuals = Ref<DM::VisualSettings>(visuals);

        keyboard = Harness::AddDevice<Engine::Keyboard>();
        gamepad = Harness::AddDevice<Engine::Gamepad>();
        actions = Engine::InputActionAsset::FromJson(kServiceActions);
        Ref<GameObject> service = GameObject::New("InputManager");
        // The object stays inactive until it has both components and the action asset, so neither
        // starts up with the input half assembled.
        service->SetActive(false);
        service->AddComponent<Engine::PlayerInput>()->actions(Ref<Engine::InputActionAsset>(actions));
        service->AddComponent<Kelmo::KelmoInput>();
        service->SetActive(true);

        Ref<GameObject> beastObject = GameObject::New<DM::Battle::Beast>("Beast");
        Ref<DM::Battle::Beast> beast = beastObject->GetComponent<DM::Battle::Beast>();
        Ref<GameObject> bone = GameObject::New("Bone");
        bone->transform()->SetParent(beastObject->transform(), false);
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x) {
                // Tiles are spaced 100 apart: x runs from -1000 to 900 and y from 0 to 900. The
                // name follows the row, so x = 5, y = 2 gives Tile45.
                Ref<GameObject> tile = Bench::SquareBeastTile(bone, "Tile" + std::to_string(y * kColumns + x),
                                                              -1000.0f + 100.0f * static_cast<float>(x),
                                                              100.0f * static_cast<float>(y));
                tile->layer(kTileLayer);
                // The single vital is the corner tile at (-1000, 0), while the avatar starts at x
                // = 0 and is first aimed up and to the right, away from it.
                if (x == 0 && y == 0) beast->vitals.push_back(tile->GetComponent<DM::TileData>());
            }
        }

        Ref<GameObject> avatarObject =
            GameObject::New<DM::Entity, DM::Projectile, DM::AvatarView, DM::PickupCollector, DM::Avatar>("Avatar");
        avatarObject->GetComponent<DM::Entity>()->team = DM::EntityTeam::Player;
        avatar = avatarObject->GetComponent<DM::Avatar>();
        // The indicator is made and handed over before JoinFight, so the avatar joins complete.
        Ref<GameObject> marker = GameObject::New<Engine::SpriteRenderer, DM::IndicatorView>("Indicator");
        marker->transform()->SetParent(avatarObject->transform());
        avatar->indicator = marker->GetComponent<DM::IndicatorView>();
        avatar->JoinFight();

        Ref<GameObject> fightObject = GameObject::New<DM::FightManager, DM::Arena>("Fight");
        Ref<DM::FightManager> fight = fightObject->GetComponent<DM::FightManager>();
        fight->arena = fightObject->GetComponent<DM::Arena>();
        // The tile positions span 1900 across, so this size leaves room around the beast for the
        // flight.
        fight->arena->size(4000.0f);
        fight->beast(beast);
        fight->avatar(avatar);

        BuildController();
        kit = Engine::ScriptableObject::CreateInstance<BowKit>();
        kit->abilities = {Ability("Volley"), Ability("Pierce")};
        controller->SetEquipment({Ref<DM::Weapon>(kit)});
        // Equipping may take several frames, so the constructor runs them until the task is done.
        // This happens before the benchmark's loop, so these frames are neither timed nor counted.
        Engine::Task<> equipping = controller->EquipTo(avatar);
        while (!equipping.IsCompleted()) Engine::PlayerLoop::RunFrame();
        equipping.Result();
    }
    // Play stops in the destructor body, while the members that own the settings, devices and
    // prefabs are still alive. The catalogue and the layer names are global and are cleared too,
    // because the benchmark library may call the function several times and each call builds a new
    // scene.
    ~TurnScene() {
        Engine::PlayerLoop::StopPlay();
        Engine::AssetDatabase::Clear();
        Engine::LayerMask::ResetLayerNames();
    }

    // Makes the two halves of an ability and links them both ways: the prefab refers to its data
    // directly, and the data finds its prefab through a catalogue address built from the name. Two
    // abilities with the same name would therefore share an address.
    Ref<DM::AbilityData> Ability(const char* name) {
        std::shared_ptr<DM::AbilityData> data = Engine::ScriptableObject::CreateInstance<DM::AbilityData>();
        data->name(name);
        auto steps = std::make_shared<DM::AbilityVariable>();
        steps->id = "steps";
        // Both values are 10, so the number of steps is the same for a plain and an upgraded
        // ability.
        steps->baseValue = 10;
        steps->upgradedBaseValue = 10;
        steps->type = DM::VariableType::Steps;
        data->variables.push_back(steps);
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<DM::BowAbility>(name);
        Ref<DM::BowAbility> ability = prefab->GetComponent<DM::BowAbility>();
        ability->abilityData = Ref<DM::AbilityData>(data);
        // The benchmark tells that an ability was fired by the charge dropping, so this cost must
        // stay above zero.
        ability->baseChargeCost = 10;
        ability->movementType = DM::AbilityMovementType::Player;
        Engine::CatalogueEntry entry;
        entry.address = std::string("bench/abilities/") + name;
        entry.type = "Engine.GameObject";
        // The factory holds the prefab by shared pointer and hands out that same object on each
        // load, not a new one.
        entry.factory = [prefab] { return std::shared_ptr<Engine::Object>(prefab); };
        Engine::AssetDatabase::AddAsset(entry);
        data->abilityPrefab = Engine::AssetReferenceGameObject(entry.address);
        // The data is otherwise passed around only as a Ref, so this list holds the owning
        // pointers for the life of the scene.
        keep.push_back(prefab);
        keep.push_back(data);
        return Ref<DM::AbilityData>(data);
    }

    void BuildController() {
        Ref<GameObject> go = Rect("Bow HUD", {});
        // The HUD stays inactive until line by line all its parts are assigned, so the controller
        // does not start with empty fields.
        go->SetActive(false);
        controller = go->AddComponent<DM::BowViewController>();
        controller->canvasGroup = go->AddComponent<Engine::CanvasGroup>();
        // Four slots for two abilities. The views are pushed in order, so index 0 is Button 1, and
        // two slots are left over.
        for (int i = 1; i <= 4; ++i) {
            Ref<GameObject> b = Rect("Button " + std::to_string(i), go);
            // Each button is held inactive in the same way until its view has its toggle, icon and
            // counters.
            b->SetActive(false);
            Ref<Kelmo::ToggleButton> toggle = b->AddComponent<Kelmo::ToggleButton>();
            Ref<DM::PlayerAbilityView> view = b->AddComponent<DM::PlayerAbilityView>();
            view->toggle = toggle;
            view->iconImage = b->AddComponent<Engine::Image>();
            view->costView = Rect("Cost", b)->AddComponent<CounterView>();
            view->weaponCostView = Rect("Ammo Cost", b)->AddComponent<CounterView>();
            view->comboView = Rect("Combo", b)->AddComponent<CounterView>();
            view->stepCountField = Rect("Steps", b)->AddComponent<Engine::TextMeshProUGUI>();
            b->SetActive(true);
            controller->abilityViews.push_back(view);
        }
        controller->endTurnButton = Rect("End Turn", go)->AddComponent<Kelmo::ToggleButton>();
        controller->ammoDisplay = Rect("Ammo", go)->AddComponent<CounterView>();
        Ref<GameObject> hint = Rect("Hint", go);
        Ref<Engine::TextMeshProUGUI> hintText = hint->AddComponent<Engine::TextMeshProUGUI>();
        controller->chargeHint = hint->AddComponent<Kelmo::LocalizedText>();
        // The localized text writes through this field, so it is pointed at the text component on
        // its own object.
        controller->chargeHint->text = hintText;
        Ref<GameObject> row = Rect("Consumables", go);
        controller->consumablesView = row->AddComponent<DM::ConsumablesView>();
        controller->consumablesView->tooltipView = Rect("Tooltip", row)->AddComponent<DM::ConsumableTooltipView>();
        go->SetActive(true);
    }

    // Runs frames until the condition holds (or a bound is reached); the frames run.
    static int64_t RunUntil(const std::function<bool()>& done, int limit = 2000) {
        int64_t frames = 0;
        // The condition is tested before each frame, so one that already holds costs no frames.
        // Reaching the limit returns just like success, so a caller that must know the difference
        // has to test the condition again.
        while (!done() && frames < limit) {
            Engine::PlayerLoop::RunFrame();
            ++frames;
        }
        return frames;
    }

    // The scene owns these objects through shared pointers, while the managers and components are
    // given Refs to them.
    std::shared_ptr<DM::GameSettings> settings;
    std::shared_ptr<DM::VisualSettings> visuals;
    std::shared_ptr<Engine::Keyboard> keyboard;
    std::shared_ptr<Engine::Gamepad> gamepad;
    std::shared_ptr<Engine::InputActionAsset> actions;
    std::shared_ptr<BowKit> kit;
    std::vector<std::shared_ptr<Engine::Object>> keep;
    Ref<DM::Avatar> avatar;
    Ref<DM::BowViewController> controller;
};

void BM_BowPlayerTurn(benchmark::State& state) {
    // Built once outside the loop, so the set-up is not timed, but state also carries over from
    // turn to turn and the loop has to put back what a turn changes.
    TurnScene scene;
    int64_t frames = 0;
    const char* hotkeys[] = {"<Keyboard>/1", "<Keyboard>/2"};
    for (auto _ : state) {
        // The last turn left the avatar wherever its flight ended. It goes back to 600 below the
        // bottom row of tiles.
        scene.avatar->transform()->position(Vector3(0.0f, -600.0f, 0.0f));
        // Ammo and charge are set before ResolveTurn, because the start of the turn converts ammo
        // and must find the same amounts each time.
        Engine::Discard(scene.avatar->ammo()->SetAmount(3));
        Engine::Discard(scene.avatar->charge()->SetAmount(0));
        // The task stays pending while the code below plays the input, and it completes only after
        // the turn is ended by key.
        Engine::Task<> turn = scene.controller->ResolveTurn();
        // Waits for the HUD to accept input, so that the first hotkey is not pressed too early.
        frames += TurnScene::RunUntil([&] { return scene.controller->canvasGroup->interactable(); });
        for (const char* hotkey : hotkeys) {
            Harness::PressAndRelease(hotkey);
            // The stick points about 72 degrees up from the right and stays inside the unit
            // circle, with a length near 0.95. A straight line that way climbs the 600 to y = 0
            // while moving 200 to the right, which meets the tiles.
            Harness::Set("<Gamepad>/leftStick", Vector2(0.3f, 0.9f));
            // A condition that stays false turns the limit into an exact count of frames.
            frames += TurnScene::RunUntil([] { return false; }, kAimFrames);
            // The charge is read before firing so that the drop can be seen.
            const int32_t charge = scene.avatar->charge()->amount();
            Harness::PressAndRelease("<Gamepad>/buttonSouth");
            // Both tests are needed. With a charge of 20 and a cost of 10, the charge test passes
            // as soon as the cost is taken, perhaps with the ability still running; an empty
            // current ability alone would not show that anything was fired.
            frames += TurnScene::RunUntil([&] {
                return scene.avatar->charge()->amount() < charge && !scene.avatar->currentAbility;
            });
            // The stick is centred again so that the next ability, or the next turn, does not
            // begin with an old aim.
            Harness::Set("<Gamepad>/leftStick", Vector2(0.0f, 0.0f));
        }
        Harness::PressAndRelease("<Keyboard>/enter");
        frames += TurnScene::RunUntil([&] { return turn.IsCompleted(); });
        // The wait above also returns at its limit of 2000 frames, so a turn that hangs is caught
        // here along with one that failed. The break is needed because SkipWithError does not
        // leave the loop by itself.
        if (!turn.IsCompleted() || turn.IsFaulted()) {
            state.SkipWithError("the turn did not end");
            break;
        }
    }
    // The library divides this counter by the number of iterations: 600 frames over 4 turns would
    // be shown as 150.
    state.counters["frames_per_turn"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BowPlayerTurn)->Unit(benchmark::kMillisecond);

} // namespace
