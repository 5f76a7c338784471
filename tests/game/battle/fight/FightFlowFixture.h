#pragma once
// The fixture of the fight-flow tests: a battle scene in code (the fight
// manager with a walled arena and a stat tracker, a scene transitioner with
// its overlay, a results scene that records what it was handed), prefabs of
// a tiny beast and of the real avatar, a weapon controller whose turns a test
// scripts, and a stand-in for the beast's clips that ends each animation the
// frame after it starts. Events of the fight are written to `trace`.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/BattleCompanion.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/BattleSetupData.h"
#include "game/battle/fight/BattleStatTracker.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/VisualSettings.h"
#include "game/core/ISceneDataReceiver.h"
#include "game/core/LoadingOverlayView.h"
#include "game/core/SceneData.h"
#include "game/core/SceneID.h"
#include "game/core/SceneTransitioner.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/state/BattleEndData.h"
#include "kelmo/ui/OpenCloseView.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"
#include "support/battle/BeastBuilder.h"
#include "support/battle/IndicatorViewDouble.h"
#include "support/battle/ProjectileDouble.h"
#include "support/battle/WorldReset.h"
#include "support/ContentDir.h"

namespace FightFlowTests {

using DM::EndCondition;
using DM::FightManager;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Trace = std::vector<std::string>;

inline Trace& trace() {
    static Trace t;
    return t;
}

// A weapon controller: equipping makes it the avatar's weapon; each player
// turn runs `turn` with the turn's number (from 0).
class ScriptedWeapon : public DM::WeaponViewController {
public:
    std::function<Task<>(int)> turn;
    int turns = 0;
    Ref<DM::Avatar> equippedTo;

    Task<> EquipTo(Ref<DM::Avatar> avatar) override {
        equippedTo = avatar;
        avatar->weapon(Ref<DM::WeaponViewController>(this));
        return Engine::CompletedTask();
    }
    Task<> ResolveTurn() override {
        const int number = turns++;
        trace().push_back("player turn " + std::to_string(number));
        if (turn) return turn(number);
        return Engine::CompletedTask();
    }
};

// A companion whose action marks it used and is recorded.
class CompanionDouble : public DM::BattleCompanion {
public:
    Task<> Execute() override {
        used = true;
        trace().push_back("companion " + name().str());
        return Engine::CompletedTask();
    }
};

// Stands in for the beast's clips: ends whatever animation the beast waits
// for one frame after it began, as the clip's closing event would.
class ClipStandIn : public Engine::MonoBehaviour {
protected:
    void Update() override {
        Ref<FightManager> fight = FightManager::I();
        if (!fight || !fight->beast()) return;
        Ref<DM::Battle::Beast> beast = fight->beast();
        switch (beast->currentAnimation) {
            case DM::Battle::BeastAnimation::None: return;
            case DM::Battle::BeastAnimation::Setup: trace().push_back("setup clip"); break;
            case DM::Battle::BeastAnimation::Resolve: trace().push_back("resolve clip"); break;
            case DM::Battle::BeastAnimation::Stunned: trace().push_back("stunned clip"); break;
            case DM::Battle::BeastAnimation::Rampage: trace().push_back("rampage"); break;
        }
        beast->currentAnimation = DM::Battle::BeastAnimation::None;
    }
};

// Ends the loading overlay's open and close animations the frame they begin.
class OverlaySignal : public Engine::MonoBehaviour {
protected:
    void Update() override {
        auto view = GetComponent<DM::LoadingOverlayView>();
        if (view && view->isAnimating()) view->Signal_OnAnimationComplete();
    }
};

// The results scene's receiver: keeps what the fight handed over.
class ResultsProbe : public Engine::MonoBehaviour, public DM::ISceneDataReceiver {
public:
    static std::shared_ptr<DM::SceneData>& received() {
        static std::shared_ptr<DM::SceneData> data;
        return data;
    }
    void OnReceivedData(std::shared_ptr<DM::SceneData> data) override { received() = data; }
};

class FightFlowTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        Engine::AssetDatabase::Clear();
        EngineTest::SetUp();
        // The game's content (the banner prefab); read before the results scene is registered.
        if (useContent)
            Engine::AssetDatabase::SetContentRoot(Engine::String(DM_CONTENT_DIR));
        Testing::ResetWorldClock();
        DM::Avatar::enabledAvatars().Clear();
        Engine::Random::InitState(25);
        trace().clear();
        ResultsProbe::received().reset();

        gameSettings = Engine::ScriptableObject::CreateInstance<DM::GameSettings>();
        visualSettings = Engine::ScriptableObject::CreateInstance<DM::VisualSettings>();
        DM::SettingsManager::I()->game = Ref<DM::GameSettings>(gameSettings);
        DM::SettingsManager::I()->visuals = Ref<DM::VisualSettings>(visualSettings);

        element = Engine::ScriptableObject::CreateInstance<DM::BeastElement>();
        element->displayName = "Frost";
        element->elementType = DM::BeastElementType::None;
        identity = Engine::ScriptableObject::CreateInstance<DM::BeastIdentity>();
        identity->displayName = "Tusker";
        identity->element = Ref<DM::BeastElement>(element);

        MakeScene();
    }
    void TearDown() override {
        beastPrefab.reset();
        avatarPrefab.reset();
        prefabs.clear();
        Testing::ResetWorldClock();
        EngineTest::TearDown();
        DM::Avatar::enabledAvatars().Clear();
        Engine::AssetDatabase::Clear();
        trace().clear();
        ResultsProbe::received().reset();
    }

    void MakeScene() {
        Ref<GameObject> go = GameObject::New<FightManager, DM::Arena, DM::BattleStatTracker, ClipStandIn>("Fight");
        fight = go->GetComponent<FightManager>();
        fight->arena = go->GetComponent<DM::Arena>();
        fight->statTracker = go->GetComponent<DM::BattleStatTracker>();
        for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
            Ref<GameObject> wall = GameObject::New(side);
            wall->transform()->SetParent(go->transform(), false);
            Ref<Engine::Transform> t(wall->transform());
            if (std::string(side) == "Top") fight->arena->topWall = t;
            if (std::string(side) == "Bottom") fight->arena->bottomWall = t;
            if (std::string(side) == "Left") fight->arena->leftWall = t;
            if (std::string(side) == "Right") fight->arena->rightWall = t;
        }

        const DM::SceneID results = DM::SceneID::Scoring;
        Engine::SceneManager::Register({DM::SceneTransitioner::GetActiveSceneName(results), -1,
                                        DM::SceneTransitioner::GetSceneName(results), [](Engine::Scene) {
                                            GameObject::New("Results")->AddComponent<ResultsProbe>();
                                        }});
        Ref<GameObject> root = GameObject::New("Transitioner");
        Ref<GameObject> overlayObject = GameObject::New("Overlay");
        overlayObject->transform()->SetParent(root->transform());
        auto overlay = overlayObject->AddComponent<DM::LoadingOverlayView>();
        overlayController = Engine::AnimatorController::New("overlay");
        overlayController->AddParameter(Kelmo::OpenCloseView::ParameterOpen, Engine::AnimatorControllerParameterType::Bool);
        overlayController->AddParameter(Kelmo::OpenCloseView::ParameterInstant,
                                        Engine::AnimatorControllerParameterType::Float);
        overlayController->AddLayer("Base Layer").AddState("Idle");
        overlayObject->GetComponent<Engine::Animator>()->runtimeAnimatorController(
            Ref<Engine::RuntimeAnimatorController>(overlayController));
        overlayObject->AddComponent<OverlaySignal>();
        overlay->CloseInstantly();
        transitioner = root->AddComponent<DM::SceneTransitioner>();
        transitioner->loadingOverlay = overlay;

        weapon = GameObject::New<ScriptedWeapon>("Weapon")->GetComponent<ScriptedWeapon>();
    }

    // The beast prefab: one core and one scale on a bone.
    Testing::BeastBuilder& BeastPrefab() {
        if (!beastPrefab) {
            beastPrefab = std::make_unique<Testing::BeastBuilder>(Testing::BeastBuilder::AsPrefab);
            Ref<GameObject> bone = beastPrefab->Bone("Spine");
            beastPrefab->AddVital(beastPrefab->AddTile<DM::BeastCore>(bone, "Heart"));
            beastPrefab->AddTile<DM::BeastScale>(bone, "Scale");
            beastPrefab->beast->identity = Ref<DM::BeastIdentity>(identity);
            beastPrefab->beast->arenaSize = 1000.0f;
            beastPrefab->spawnPoints->startPoint = Engine::Vector2(-300.0f, -100.0f);
            beastPrefab->spawnPoints->ambushPoint = Engine::Vector2(-200.0f, 50.0f);
        }
        return *beastPrefab;
    }

    // The avatar prefab: the real avatar with a recording projectile and indicator.
    Ref<DM::Avatar> AvatarPrefab() {
        if (!avatarPrefab) {
            avatarPrefab = GameObject::NewAsset<DM::Entity, Testing::ProjectileDouble, DM::AvatarView,
                                                DM::PickupCollector, DM::Avatar>("Avatar");
            avatarPrefab->GetComponent<DM::Entity>()->team = DM::EntityTeam::Player;
            Ref<GameObject> marker = Testing::NewChild(Ref<GameObject>(avatarPrefab), "Indicator");
            marker->AddComponent<Testing::IndicatorViewDouble>();
            avatarPrefab->GetComponent<DM::Avatar>()->indicator = marker->GetComponent<Testing::IndicatorViewDouble>();
        }
        return avatarPrefab->GetComponent<DM::Avatar>();
    }

    // A companion prefab.
    Ref<GameObject> CompanionPrefab(const char* name) {
        std::shared_ptr<GameObject> prefab = GameObject::NewAsset<CompanionDouble>(name);
        prefabs.push_back(prefab);
        return Ref<GameObject>(prefab);
    }

    std::shared_ptr<DM::BattleSetupData> Data(int aggro = 3, DM::IntroMode opening = DM::IntroMode::None) {
        auto data = std::make_shared<DM::BattleSetupData>();
        data->beastPrefab = BeastPrefab().root;
        data->avatarPrefab = AvatarPrefab();
        data->weaponViewController = weapon;
        data->beastStats = Testing::BeastBuilder::Stats(5, aggro);
        data->opening = static_cast<int32_t>(opening);
        data->sceneData = std::make_shared<DM::SceneData>(DM::SceneID::Battle);
        return data;
    }

    // Starts the fight and runs frames until it has ended and the results
    // scene received its data (or `limit` frames passed).
    // The battle scene is gone once the results scene loads: the fight's last
    // state is kept as the fight-end event reports it.
    struct Final {
        EndCondition end = EndCondition::None;
        int fullTurns = -1;
        bool sceneSetUp = false;
    };
    Final final;

    Task<> Start(std::shared_ptr<DM::BattleSetupData> data) {
        fight->onFightEnd->Add(DM::AsyncCallback<EndCondition>::SyncHandler::Bind(&final, [this](EndCondition c) {
            final.end = c;
            final.fullTurns = fight->fullTurnCount();
            final.sceneSetUp = transitioner->isSceneSetUp;
        }));
        Task<> started = fight->StartFight(std::move(data));
        // The fight starts a frame after the beast is made.
        Step();
        return started;
    }
    int RunToResults(int limit = 3000) {
        return StepUntil([] { return static_cast<bool>(ResultsProbe::received()); }, limit);
    }
    std::shared_ptr<DM::BattleEndData> EndData() const {
        return ResultsProbe::received() ? ResultsProbe::received()->GetData<std::shared_ptr<DM::BattleEndData>>() : nullptr;
    }
    // Player turns that began.
    static int Turns() {
        int n = 0;
        for (const std::string& entry : trace())
            n += entry.rfind("player turn ", 0) == 0 && entry != "player turn end";
        return n;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& entry : trace()) n += entry == line;
        return n;
    }

    // A living core and a scale of the fight's beast.
    Ref<DM::BeastCore> Core() const { return *fight->beast()->allCores().begin(); }
    Ref<DM::BeastScale> Scale() const { return *fight->beast()->allScales().begin(); }

    // The fight's avatar's position.
    Engine::Vector2 Position() const {
        Engine::Vector3 p = fight->avatar()->transform()->position();
        return Engine::Vector2(p.x, p.y);
    }

    // The trace and the log, for failure messages.
    static std::string Dump(const Testing::LogCapture& log) {
        std::string text = "\ntrace:";
        for (const std::string& line : trace()) text += "\n  " + line;
        text += "\nlog:";
        for (const std::string& line : log.Conditions()) text += "\n  " + line.substr(0, 300);
        return text;
    }

    // Records the fight's own events in the trace.
    void Watch() {
        Engine::Object* key = fight.get();
        fight->onRoundStart->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [] { trace().push_back("round start"); }));
        fight->onRoundEnd->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [] { trace().push_back("round end"); }));
        fight->onPlayerTurnEnd->Add(DM::AsyncCallback<>::SyncHandler::Bind(key, [] { trace().push_back("player turn end"); }));
        fight->onFightEnd->Add(DM::AsyncCallback<EndCondition>::SyncHandler::Bind(
            key, [](EndCondition c) { trace().push_back("fight end " + std::to_string(static_cast<int>(c))); }));
        fight->onCompanionInterrupt->Add(DM::AsyncCallback<Ref<DM::BattleCompanion>>::SyncHandler::Bind(
            key, [](Ref<DM::BattleCompanion> c) { trace().push_back("interrupt by " + c->name().str()); }));
    }

    bool useContent = false;
    std::shared_ptr<DM::GameSettings> gameSettings;
    std::shared_ptr<DM::VisualSettings> visualSettings;
    std::shared_ptr<DM::BeastElement> element;
    std::shared_ptr<DM::BeastIdentity> identity;
    std::shared_ptr<Engine::AnimatorController> overlayController;
    std::unique_ptr<Testing::BeastBuilder> beastPrefab;
    std::shared_ptr<GameObject> avatarPrefab;
    std::vector<std::shared_ptr<GameObject>> prefabs;
    Ref<FightManager> fight;
    Ref<DM::SceneTransitioner> transitioner;
    Ref<ScriptedWeapon> weapon;
};

} // namespace FightFlowTests
