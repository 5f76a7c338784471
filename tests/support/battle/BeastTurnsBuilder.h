#pragma once
// A tiny battle beast that plays real turns: the beast builder's beast with an
// animator whose clips carry the animation events the phases wait for, a
// scripted brain and attack doubles.
//
// Every clip lasts 1 s and holds its end (no loop); each is entered from any
// state by the trigger of its name:
//   the plan clips (kPlan and the two opening plans of the round loop):
//       Signal_TurnSetUp at 0.25, Signal_TriggerAttack(kAttack) at 0.5,
//       Signal_TurnResolved at 0.75
//   Beast::kStunnedTrigger: Signal_StunnedSetup at 0.25, Signal_TurnResolved at 0.75
//   Beast::kRampageTrigger: Signal_RampageInterrupt at 0.25, Signal_RampageFinished at 0.5
// So a setup freezes at a quarter of its clip, the resolve plays on from there
// and strikes kAttack on the way.
//
//     Testing::BeastTurnsBuilder b;            // in the scene, brain plans kPlan
//     auto bone = b.Bone("Spine");
//     b.AddTile<DM::BeastCore>(bone, "Heart");
//     b.AddAttack(Testing::BeastTurnsBuilder::kAttack);
//     b.Setup();
//
// Header-only (the doubles register themselves implicitly).
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/async/Task.h"
#include "engine/core/AnimationEvent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBrain.h"
#include "game/battle/beast/BeastCondition.h"
#include "game/battle/beast/BeastPart.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/state/BeastStats.h"
#include "support/battle/BeastBuilder.h"

namespace Testing {

// A brain that plans from a script and records what the beast asked of it.
class ScriptedBrain : public DM::BeastBrain {
public:
    // Planned in turn, round after round; empty keeps the plan it has.
    std::vector<Engine::String> plans{Engine::String("Swipe")};
    int planned = 0;
    // Hooks and turn operations in the order they ran.
    std::vector<std::string> calls;
    // Awaited by ResolveTurn when set.
    std::function<Engine::Task<>()> resolve;

    Engine::Task<> PlanTurn() override {
        calls.push_back("PlanTurn");
        if (!plans.empty()) plan(plans[static_cast<size_t>(planned) % plans.size()]);
        ++planned;
        return Engine::CompletedTask();
    }
    // Starts the plan's clip, as the game's brains do.
    Engine::Task<> SetupTurn() override {
        calls.push_back("SetupTurn");
        beast()->animator()->SetTrigger(plan());
        return Engine::CompletedTask();
    }
    Engine::Task<> ResolveTurn() override {
        calls.push_back("ResolveTurn");
        if (resolve) return resolve();
        return Engine::CompletedTask();
    }
    void OnStartTurn() override { calls.push_back("OnStartTurn"); }
    void OnPreSetup() override { calls.push_back("OnPreSetup"); }
    void OnPostSetup() override { calls.push_back("OnPostSetup"); }
    void OnPreResolve() override { calls.push_back("OnPreResolve"); }
    void OnPostResolve() override { calls.push_back("OnPostResolve"); }
    void OnEndTurn() override { calls.push_back("OnEndTurn"); }
    void OnCustomEvent(Engine::String eventName) override { calls.push_back("OnCustomEvent:" + eventName.str()); }
    void OnGainCondition(Engine::Ref<DM::BeastCondition> condition) override {
        calls.push_back("OnGainCondition:" + std::to_string(static_cast<int>(condition->conditionType())));
    }
};

// An attack that strikes the fight's avatar, if any, for the beast's
// strength times its damage modifier (rounded up), and counts its strikes.
class AttackDouble : public DM::BeastAttack {
public:
    int strikes = 0;
    bool canAttackValue = true;
    // Replaces the strike on the avatar when set.
    std::function<Engine::Task<>()> strike;

    bool canAttack() const override { return canAttackValue; }
    Engine::Task<> TriggerAttack() override {
        ++strikes;
        if (strike) return strike();
        return StrikeAvatar(Engine::Ref<AttackDouble>(this));
    }

    static Engine::Task<> StrikeAvatar(Engine::Ref<AttackDouble> attack) {
        Engine::Ref<DM::FightManager> manager = DM::FightManager::I();
        if (!manager || !manager->avatar()) co_return;
        Engine::Ref<DM::Battle::Beast> beast = attack->GetComponentInParent<DM::Battle::Beast>();
        const float strength = static_cast<float>(beast->stats()->strength()->amount());
        const int32_t amount = static_cast<int32_t>(std::ceil(attack->damageModifier() * strength));
        Engine::Ref<DM::Entity> target = manager->avatar()->entity();
        Engine::Task<std::shared_ptr<DM::DamageRecord>> hit = target->Damage(amount, {}, nullptr, false, 0);
        co_await hit;
    }
};

class BeastTurnsBuilder : public BasicBeastBuilder<ScriptedBrain> {
public:
    static constexpr const char* kPlan = "Swipe";
    static constexpr const char* kAttack = "Claw";

    // `speedParameter`: the controller has the beast's speed float, which then
    // scales every clip (the primary speed is that float, not Animator.speed).
    explicit BeastTurnsBuilder(Mode mode = InScene, bool speedParameter = false, const std::string& name = "Beast")
        : BasicBeastBuilder<ScriptedBrain>(mode, name) {
        controller = MakeController(speedParameter);
        animator->runtimeAnimatorController(Engine::Ref<Engine::RuntimeAnimatorController>(controller));
        // The beast reads the controller's parameters when it wakes: in the
        // scene, wake a new one now that the controller is set.
        if (!isPrefab()) {
            Engine::Object::DestroyImmediate(beast);
            beast = root->AddComponent<DM::Battle::Beast>();
        }
    }

    // An attack child of the root (inactive when `active` is false), keyed by
    // name as the beast's start-up keys the attacks it finds.
    Engine::Ref<AttackDouble> AddAttack(const std::string& name, bool active = true) {
        Engine::Ref<Engine::GameObject> go = NewChild(root, name);
        Engine::Ref<AttackDouble> attack = go->AddComponent<AttackDouble>();
        if (!active) go->SetActive(false);
        if (!isPrefab()) beast->attacksByName.Add(Engine::String(name), attack);
        return attack;
    }

    // Stats with a strength and a defense of their own.
    void Setup(int level, int aggro, int strength, int defense) {
        beast->stats(std::make_shared<DM::BeastStats>(level, strength, defense, aggro));
        beast->Setup();
    }
    using BasicBeastBuilder<ScriptedBrain>::Setup;

    static Engine::AnimationEvent Event(const char* function, float time, const char* text = "") {
        Engine::AnimationEvent e;
        e.functionName = function;
        e.time = time;
        e.stringParameter = text;
        return e;
    }

    static std::shared_ptr<Engine::AnimatorController> MakeController(bool speedParameter) {
        auto c = Engine::AnimatorController::New("BeastTurns");
        using Type = Engine::AnimatorControllerParameterType;
        if (speedParameter) c->AddParameter(DM::Battle::Beast::kSpeedParameter, Type::Float);
        c->AddParameter(DM::Battle::Beast::kSideParameter, Type::Bool);
        Engine::AnimatorControllerLayer& layer = c->AddLayer("Base Layer");
        auto idle = Engine::AnimationClip::New("Idle");
        idle->length(1.0f);
        idle->isLooping(true);
        layer.AddState("Idle", idle);

        auto add = [&](const char* trigger, std::vector<Engine::AnimationEvent> events) {
            c->AddParameter(trigger, Type::Trigger);
            auto clip = Engine::AnimationClip::New(trigger);
            clip->length(1.0f);
            for (const auto& e : events) clip->AddEvent(e);
            Engine::AnimatorState& state = layer.AddState(trigger, clip);
            if (speedParameter) {
                state.speedParameterActive = true;
                state.speedParameter = DM::Battle::Beast::kSpeedParameter;
            }
            layer.AddAnyStateTransition(trigger).AddCondition(Engine::AnimatorConditionMode::If, 0.0f, trigger);
        };
        const std::vector<Engine::AnimationEvent> turn{Event("Signal_TurnSetUp", 0.25f),
                                                       Event("Signal_TriggerAttack", 0.5f, kAttack),
                                                       Event("Signal_TurnResolved", 0.75f)};
        add(kPlan, turn);
        add(DM::FightManager::kStandardOpeningPlan, turn);
        add(DM::FightManager::kAdvantageOpeningPlan, turn);
        add(DM::Battle::Beast::kStunnedTrigger,
            {Event("Signal_StunnedSetup", 0.25f), Event("Signal_TurnResolved", 0.75f)});
        add(DM::Battle::Beast::kRampageTrigger,
            {Event("Signal_RampageInterrupt", 0.25f), Event("Signal_RampageFinished", 0.5f)});
        if (speedParameter) {
            // The float's default scales nothing until the beast sets it.
            c->parameters.front().defaultFloat = 1.0f;
        }
        return c;
    }

    // Links two tiles both ways.
    void Link(const Engine::Ref<DM::BeastPart>& a, const Engine::Ref<DM::BeastPart>& b) {
        adjacency->AddAdjacency(a->tile(), b->tile());
    }

    std::shared_ptr<Engine::AnimatorController> controller;
};

} // namespace Testing
