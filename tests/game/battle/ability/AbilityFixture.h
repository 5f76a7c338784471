#pragma once
// The fixture of the ability event, effect and condition tests: the avatar
// fixture's play set-up and builders, plus doubles that record what the
// events hand their effects (a universal effect, a condition, a plain impact
// effect) and helpers that put an event with its effects on an ability.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/Task.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/CheckConditionData.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbilityEffect.h"
#include "game/battle/ability/PlayerAbilityEffectCondition.h"
#include "game/battle/ability/PlayerAbilityEvent.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/avatar/AvatarFixture.h"

namespace AbilityTests {

using AvatarTests::AvatarTest;
using DM::Avatar;
using DM::CheckConditionData;
using DM::Entity;
using DM::ImpactRecord;
using DM::MovePath;
using DM::PlayerAbilityTrigger;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;
using Trace = std::vector<std::string>;

// A universal effect that notes each contextual call in a shared trace and
// keeps its arguments. It may hold its task open on a gate, or fail.
class RecordingEffect : public DM::UniversalPlayerAbilityEffect {
public:
    struct Call {
        PlayerAbilityTrigger kind;
        Ref<DM::Projectile> projectile;
        std::shared_ptr<ImpactRecord> impact;
        std::shared_ptr<MovePath> movePath;
        Ref<DM::AreaOfEffect> area;
        int32_t stepsMoved;
    };

    std::string label = "effect";
    std::shared_ptr<Trace> trace;
    std::vector<Call> calls;
    int32_t cleanups = 0;
    // When set, Execute awaits it before finishing.
    std::shared_ptr<Engine::TaskCompletionSource<>> gate;
    // When set, Execute runs it first (it may throw).
    std::function<void()> hook;

    Task<> Execute(PlayerAbilityTrigger kind, Ref<DM::Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                   std::shared_ptr<MovePath> movePath, Ref<DM::AreaOfEffect> area, int32_t stepsMoved) override {
        calls.push_back({kind, projectile, impact, movePath, area, stepsMoved});
        Note("begin");
        if (hook) hook();
        if (gate) {
            Task<> open = gate->task();
            co_await open;
        }
        Note("end");
    }
    void Cleanup() override {
        ++cleanups;
        Note("cleanup");
    }

    void Note(const std::string& what) {
        if (trace) trace->push_back(label + " " + what);
    }
};

// A condition answering `answer`, counting its checks and keeping the last data.
class FlagCondition : public DM::PlayerAbilityEffectCondition {
public:
    std::string label = "condition";
    bool answer = true;
    int32_t checks = 0;
    CheckConditionData last;
    std::shared_ptr<Trace> trace;

    bool CheckCondition(CheckConditionData data) override {
        ++checks;
        last = data;
        if (trace) trace->push_back(label + " check");
        return answer;
    }
};

// A component that answers the ability-start interface without being an effect.
class StrayHandler : public Engine::MonoBehaviour, public DM::IAbilityStart {
public:
    Task<> OnAbilityStart() override { return Engine::CompletedTask(); }
};

class AbilityTest : public AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        avatar = JoinedAvatar();
        ability = MakeAbility<DM::SwordShieldAbility>(MakeData({{"damage", 2, 3, DM::VariableType::Damage},
                                                                {"steps", 4, 4, DM::VariableType::Steps},
                                                                {"plain", 7, 9, DM::VariableType::Generic}}),
                                                      DM::AbilityMovementType::None);
        trace = std::make_shared<Trace>();
    }

    // An object under the ability carrying the event E.
    template <class E>
    Ref<E> AddEvent(const char* name = "Event") {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->SetParent(ability->transform());
        return go->AddComponent<E>();
    }
    // A recording effect beside `event`, noting into the shared trace.
    template <class E>
    Ref<RecordingEffect> AddRecorder(const Ref<E>& event, const char* name) {
        Ref<RecordingEffect> effect = event->gameObject()->template AddComponent<RecordingEffect>();
        effect->trace = trace;
        effect->label = name;
        return effect;
    }
    Ref<FlagCondition> AddCondition(const Ref<GameObject>& go, bool answer, const char* label = "condition") {
        Ref<FlagCondition> condition = go->AddComponent<FlagCondition>();
        condition->answer = answer;
        condition->label = label;
        condition->trace = trace;
        return condition;
    }

    // The projectile of a new shot object (an entity and a recording projectile), in the scene.
    static Ref<DM::Projectile> MakeShot(const char* name = "Shot") {
        Ref<GameObject> go = GameObject::New<DM::Entity, Testing::ProjectileDouble>(name);
        go->GetComponent<DM::Entity>()->team = DM::EntityTeam::Player;
        return go->GetComponent<Testing::ProjectileDouble>();
    }
    // A plain entity on its own object with health and block.
    static Ref<Entity> MakeTarget(const char* name, int32_t health, int32_t block = 0, int32_t layer = 0) {
        Ref<GameObject> go = GameObject::New<DM::Entity>(name);
        go->layer(layer);
        Ref<Entity> entity = go->GetComponent<Entity>();
        Engine::Discard(entity->health()->SetMax(health, DM::ResourceMaxBehaviour::SetToMax));
        static_cast<void>(entity->block()->Gain(block));
        return entity;
    }
    static std::shared_ptr<ImpactRecord> MakeImpact(const Ref<DM::Projectile>& projectile,
                                                    std::initializer_list<Ref<Entity>> hits) {
        auto impact =
            std::make_shared<ImpactRecord>(projectile, Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0), Vector2(-1, 0),
                                           static_cast<int32_t>(hits.size()), false, false, false);
        for (const Ref<Entity>& hit : hits) impact->AddEntity(hit);
        return impact;
    }

    Ref<Avatar> avatar;
    Ref<DM::PlayerAbility> ability;
    std::shared_ptr<Trace> trace;
};

} // namespace AbilityTests
