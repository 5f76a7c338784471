#pragma once
// The fixture of the status tests: the ability fixture's joined avatar and
// ability, plus the fight's manager (whose player-turn-start event ticks the
// statuses), the game manager and the game clock that damage feedback uses,
// and helpers that make status prefabs and run turn starts.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "game/battle/ability/AbilityFixture.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameManager.h"
#include "game/battle/fight/World.h"
#include "game/state/BeastStats.h"

namespace StatusTests {

using AbilityTests::AbilityTest;
using DM::Avatar;
using DM::DuplicateBehavior;
using DM::EffectType;
using DM::Entity;
using DM::StatusEffect;
using Engine::GameObject;
using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;

class StatusTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        fight = MakeFight(2000.0f);
        fight->avatar(avatar);
        GameObject::New<DM::GameManager>("Game");
        GameObject::New<DM::World>("World");
    }

    // A status prefab (an inert asset) of kind T.
    template <class T>
    Ref<T> Prefab(const char* name, DuplicateBehavior merge = DuplicateBehavior::KeepHigher,
                  EffectType type = EffectType::Positive) {
        std::shared_ptr<GameObject> asset = GameObject::NewAsset<T>(name);
        prefabs.push_back(asset);
        Ref<T> status = asset->GetComponent<T>();
        status->duplicateBehavior = merge;
        status->effectType = type;
        return status;
    }
    template <class T>
    Ref<T> Add(const Ref<T>& prefab, int32_t amount) {
        return avatar->AddStatusEffect(prefab, amount).template As<T>();
    }

    // One player-turn start, run to its end (damage that gets through pauses a frame).
    void TurnStart() {
        Task<> started = fight->onPlayerTurnStart->Invoke();
        StepUntil([&] { return started.IsCompleted(); }, 120);
        ASSERT_TRUE(started.IsCompletedSuccessfully());
    }
    // Damage to the avatar from `dealer`, run to its end.
    std::shared_ptr<DM::DamageRecord> HitAvatar(int32_t amount, Ref<DM::IDamageDealer> dealer = {}) {
        Task<std::shared_ptr<DM::DamageRecord>> hit = avatar->entity()->Damage(amount, dealer, nullptr, false, 0);
        StepUntil([&] { return hit.IsCompleted(); }, 120);
        EXPECT_TRUE(hit.IsCompletedSuccessfully());
        return hit.IsCompletedSuccessfully() ? hit.Result() : nullptr;
    }
    int32_t Health() const { return avatar->entity()->health()->amount(); }
    int32_t Block() const { return avatar->entity()->block()->amount(); }

    // The fight's beast, with the statistics given.
    Ref<DM::Battle::Beast> MakeBeast(int32_t strength, int32_t defense = 0, int32_t aggro = 0) {
        Ref<DM::Battle::Beast> beast = GameObject::New<DM::Battle::Beast>("Beast")->GetComponent<DM::Battle::Beast>();
        beast->stats(std::make_shared<DM::BeastStats>(1, strength, defense, aggro));
        fight->beast(beast);
        return beast;
    }

    Ref<DM::FightManager> fight;
};

} // namespace StatusTests
