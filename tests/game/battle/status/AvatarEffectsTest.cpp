// The ability effects that change the avatar itself: its damage and
// pickup-radius stats, its statuses, and its resources (gains multiplied by
// the hits of the record, losses, healing and self-damage).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/ability/ConsumeBlockEffect.h"
#include "game/battle/ability/GainActionsEffect.h"
#include "game/battle/ability/GainAmmoEffect.h"
#include "game/battle/ability/GainBlockEffect.h"
#include "game/battle/ability/GainChargeEffect.h"
#include "game/battle/ability/GainHealthEffect.h"
#include "game/battle/ability/LoseChargeEffect.h"
#include "game/battle/ability/LoseHealthEffect.h"
#include "game/battle/ability/ModifyPickupRadiusEffect.h"
#include "game/battle/ability/ModifyPlayerDamageEffect.h"
#include "game/battle/ability/ModifyPlayerStatusEffect.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "StatusFixture.h"

namespace StatusTests {
namespace {

using DM::VariableReference;

// Tests here call the effects' hooks directly instead of flying a projectile. SetUp provides one
// event and one projectile; a test adds its effect beside the event, sets the amount and passes
// hand-made impact records. Most returned tasks must be complete on return; only the health losses
// need stepping.
class AvatarEffectsTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        event = AddEvent<DM::ProjectileImpactEvent>();
        ability->Initialize(avatar, false);
        shot = MakeShot();
    }
    // An effect beside the event, initialised with it.
    template <class E>
    Ref<E> AddEffect() {
        // The effect joins the game object that already carries the event. SetUp has run
        // ability->Initialize by then, so the effect is handed its event explicitly here.
        Ref<E> effect = event->gameObject()->AddComponent<E>();
        effect->Initialize(Ref<DM::PlayerAbilityEvent>(event));
        return effect;
    }
    // No frame is stepped here, so the task must already have ended without a fault. A task that
    // needs time has to go through StepUntil first, as the health losses do.
    static void Done(const Task<>& task) {
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
    void EndAbility() { Done(avatar->onAbilityEnd->Invoke(Ref<DM::PlayerAbility>(ability))); }
    // The hit count is written over the one MakeImpact produced, so a test picks the multiplier
    // freely without any real targets.
    std::shared_ptr<DM::ImpactRecord> Impact(int32_t hitCount) {
        std::shared_ptr<DM::ImpactRecord> impact = MakeImpact(shot, {});
        impact->hitCount = hitCount;
        return impact;
    }

    Ref<DM::ProjectileImpactEvent> event;
    Ref<DM::Projectile> shot;
};

// Both stat effects behave alike on their own stat.
template <class E>
void CheckStatEffect(AvatarEffectsTest& test, const Ref<E>& effect, const std::shared_ptr<DM::PlayerStat>& stat,
                     const std::function<void()>& endAbility) {
    const auto run = [&] { EXPECT_TRUE(effect->Execute().IsCompletedSuccessfully()); };
    // The stat is always asked with a base of 1 and the effect keeps its initial amount, which
    // adds 1 per run. One run gives 1 + 1 = 2, three runs give 1 + 3 = 4.
    run();
    EXPECT_EQ(stat->Calculate(1), 2);
    run();
    run();
    EXPECT_EQ(stat->Calculate(1), 4) << "one modifier per run";
    endAbility();
    EXPECT_EQ(stat->Calculate(1), 1) << "all removed at the ability's end";
    EXPECT_EQ(effect->modifiers.Count(), 0);
    // A second end finds no modifiers left and must not push the stat below its base.
    endAbility();
    EXPECT_EQ(stat->Calculate(1), 1);

    // The flag is read when the effect is used again, so the same instance can turn permanent. One
    // run after the cleanup gives 1 + 1 = 2, and the modifier stays in the effect's own list
    // through both ends. The stat is left raised for the rest of the test.
    effect->isTemporary = false;
    run();
    endAbility();
    endAbility();
    EXPECT_EQ(stat->Calculate(1), 2) << "a permanent change outlasts the ability";
    EXPECT_EQ(effect->modifiers.Count(), 1);
    static_cast<void>(test);
}

TEST_F(AvatarEffectsTest, StatEffectsLastUntilTheAbilityEndsUnlessPermanent) {
    // Taken before either effect exists, so handlers that others registered do not disturb the
    // final comparison. The raw slot count is compared, which includes slots whose handler was
    // removed but not yet pruned.
    const int32_t before = avatar->onAbilityEnd->callbacks.Count();
    Ref<DM::ModifyPlayerDamageEffect> damage = AddEffect<DM::ModifyPlayerDamageEffect>();
    CheckStatEffect(*this, damage, avatar->damage(), [&] { EndAbility(); });
    Ref<DM::ModifyPickupRadiusEffect> radius = AddEffect<DM::ModifyPickupRadiusEffect>();
    // An amount other than the initial one shows that it reaches the stat: 1 + 2 = 3.
    radius->amount = 2;
    EXPECT_TRUE(radius->Execute().IsCompletedSuccessfully());
    EXPECT_EQ(avatar->pickupRadius()->Calculate(1), 3);
    EndAbility();
    EXPECT_EQ(avatar->pickupRadius()->Calculate(1), 1);
    EndAbility();  // prune the blank slots
    EXPECT_EQ(avatar->onAbilityEnd->callbacks.Count(), before) << "every registration was taken back";
}

// Each row prepares the avatar's status, runs the same effect instance with new settings and reads
// back what is left. The last step takes the prefab away to check the failing path.
TEST_F(AvatarEffectsTest, ModifyPlayerStatusSetsGainsAndLosesTheStatusValue) {
    using Mode = DM::ModifyPlayerStatusEffect::ModifyMode;
    struct Case {
        const char* name;
        // Minus one stands for absence, which keeps "no status" apart from a status whose value is
        // 0.
        int32_t existing;  // -1: none
        bool addIfMissing;
        Mode mode;
        int32_t amount;
        int32_t expected;  // -1: none left
    };
    // Rows that end at or below zero expect the status to be gone, not to stay with a zero or
    // negative value: 2 lose 3 removes it. With addIfMissing and Lose, the status is created and
    // taken off again within one run. The cast of 5 gives a mode the effect does not handle, so
    // the 4 stays.
    const std::vector<Case> cases = {
        {"gain adds the missing status", -1, true, Mode::Gain, 2, 2},
        {"missing and not added", -1, false, Mode::Gain, 2, -1},
        {"lose past zero removes", 2, false, Mode::Lose, 3, -1},
        {"set to zero removes", 4, false, Mode::Set, 0, -1},
        {"set", 4, false, Mode::Set, 1, 1},
        {"added and removed at once", -1, true, Mode::Lose, 1, -1},
        {"other modes change nothing", 4, false, static_cast<Mode>(5), 1, 4},
    };
    Ref<DM::DazedStatus> prefab = Prefab<DM::DazedStatus>("Dazed");
    Ref<DM::ModifyPlayerStatusEffect> effect = AddEffect<DM::ModifyPlayerStatusEffect>();
    effect->statusEffectPrefab = prefab;
    for (const Case& c : cases) {
        // Removes what the previous row left, since a leftover status would merge with the next
        // one or count as already present.
        if (Ref<StatusEffect> old = avatar->GetStatusEffectOfType<DM::DazedStatus>()) avatar->RemoveStatusEffect(old);
        if (c.existing >= 0) Add(prefab, c.existing);
        effect->addIfMissing = c.addIfMissing;
        effect->mode = c.mode;
        effect->amount = std::make_shared<VariableReference>(c.amount);
        EXPECT_TRUE(effect->Execute().IsCompletedSuccessfully()) << c.name;
        Ref<StatusEffect> status = avatar->GetStatusEffectOfType<DM::DazedStatus>();
        // Absence maps to the same -1 the table uses, and the value is only read when a status was
        // found.
        EXPECT_EQ(status ? status->value()->amount() : -1, c.expected) << c.name;
    }
    // The failure arrives in the returned task instead of being thrown at the caller, so the test
    // looks at IsFaulted.
    effect->statusEffectPrefab = nullptr;
    EXPECT_TRUE(effect->Execute().IsFaulted()) << "no prefab to ask the type of";
}

// One ammo effect is raised through its different hooks to separate those that multiply by the
// record's hit count from those that pay the plain amount. The gains add up to 21 over the test
// and none is cut off.
TEST_F(AvatarEffectsTest, GainsMultiplyByTheRecordsHitsOnImpactPierceAndDealtDamage) {
    Ref<DM::GainAmmoEffect> ammo = AddEffect<DM::GainAmmoEffect>();
    ammo->amount = std::make_shared<VariableReference>(1);
    // Measures the change and not the total, so the checks can follow each other without resetting
    // the counter. The task must be complete before the second reading.
    const auto gained = [&](const std::function<Task<>()>& raise) {
        const int32_t before = avatar->ammo()->amount();
        Done(raise());
        return avatar->ammo()->amount() - before;
    };
    // Amount 1 times 3 hits gives 3; the impact below has 1 hit and gives 1.
    EXPECT_EQ(gained([&] { return ammo->OnProjectilePierce(shot, Impact(3), nullptr); }), 3);
    EXPECT_EQ(gained([&] { return ammo->OnProjectileImpact(shot, Impact(1), nullptr); }), 1);
    // The record has 3 hits here too, yet the overlap hook pays only the plain amount of 1.
    EXPECT_EQ(gained([&] { return ammo->OnProjectileAoeOverlap(shot, Impact(3)); }), 1) << "once per area";
    EXPECT_EQ(gained([&] { return ammo->OnAbilityStart(); }), 1);
    // Dealt damage is reported once per damaged target, with the same record.
    std::shared_ptr<DM::ImpactRecord> area = Impact(3);
    // The first two reports are checked inside the lambda and the third by the helper. Each one
    // multiplies by the whole record again, so 3 reports times 3 hits times 1 gives 9.
    EXPECT_EQ(gained([&] {
                  Done(ammo->OnDealtDamage(shot, area));
                  Done(ammo->OnDealtDamage(shot, area));
                  return ammo->OnDealtDamage(shot, area);
              }),
              9);
    EXPECT_EQ(gained([&] { return ammo->OnDealtDamage(shot, nullptr); }), 0) << "no impact: nothing";
    // With both factors above 1, the product 2 * 3 = 6 cannot be mistaken for a sum.
    ammo->amount = std::make_shared<VariableReference>(2);
    EXPECT_EQ(gained([&] { return ammo->OnProjectilePierce(shot, Impact(3), nullptr); }), 6);
    // Unlike the missing record above, which quietly gains nothing, a missing amount faults the
    // task.
    ammo->amount = nullptr;
    EXPECT_TRUE(ammo->OnProjectileImpact(shot, Impact(1), nullptr).IsFaulted()) << "no amount to resolve";
}

// Every effect is raised through a different hook, so the test covers the hooks together with the
// counters. The effects only pass their amount on; whether it is capped depends on the counter.
TEST_F(AvatarEffectsTest, EachGainReachesItsCounterWhoseOwnRulesCapIt) {
    Ref<DM::GainActionsEffect> actions = AddEffect<DM::GainActionsEffect>();
    Ref<DM::GainBlockEffect> block = AddEffect<DM::GainBlockEffect>();
    Ref<DM::GainChargeEffect> charge = AddEffect<DM::GainChargeEffect>();
    Ref<DM::GainHealthEffect> health = AddEffect<DM::GainHealthEffect>();
    actions->amount = std::make_shared<VariableReference>(3);
    block->amount = std::make_shared<VariableReference>(4);
    charge->amount = std::make_shared<VariableReference>(40);
    health->amount = std::make_shared<VariableReference>(5);
    Done(actions->OnAbilityEnd());
    // The avatar starts with its actions full, so a gain of 3 lands at the maximum plus 3.
    EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max() + 3) << "actions pass their maximum";
    // The empty area reference shows that the block gain does not depend on the area.
    Done(block->OnProjectileAoeSpawn(shot, Ref<DM::AreaOfEffect>()));
    EXPECT_EQ(Block(), 4);
    // Two steps ask for 40 each, 80 in all, but the counter ends at maxCharge.
    Done(charge->OnProjectileTakeStep(shot, 1, nullptr));
    Done(charge->OnProjectileTakeStep(shot, 2, nullptr));
    EXPECT_EQ(avatar->charge()->amount(), avatar->maxCharge) << "charge stops at its maximum";
    // Health has to be lowered first, or a gain could not show. From 1, a gain of 5 would reach 6
    // without the cap.
    Engine::Discard(avatar->entity()->health()->SetAmount(1));
    Done(health->OnTurnBegin());
    EXPECT_EQ(Health(), avatar->startingHealth) << "health stops at the maximum";
}

TEST_F(AvatarEffectsTest, LosingChargeAndConsumingBlockStopAtZero) {
    Ref<DM::LoseChargeEffect> lose = AddEffect<DM::LoseChargeEffect>();
    Engine::Discard(avatar->charge()->SetAmount(3));
    // A loss of 5 from 3 must give 0, not -2.
    lose->fixedLoss = std::make_shared<VariableReference>(5);
    Done(lose->OnAbilityStart());
    EXPECT_EQ(avatar->charge()->amount(), 0);
    Engine::Discard(avatar->charge()->SetAmount(30));
    // The fixed loss of 5 is still set, so only the mode explains the result: a fixed loss would
    // leave 25 of the 30.
    lose->lossMode = DM::LoseChargeEffect::LossMode::All;
    Done(lose->OnProjectileImpact(shot, Impact(1), nullptr));
    EXPECT_EQ(avatar->charge()->amount(), 0);

    Ref<DM::ConsumeBlockEffect> consume = AddEffect<DM::ConsumeBlockEffect>();
    // Asks for 2 with only 1 block there. The missing 1 is dropped and not taken from health,
    // which the last check of the test confirms.
    consume->amount = 2;
    Engine::Discard(avatar->entity()->block()->Gain(1));
    Done(consume->OnAbilityStart());
    EXPECT_EQ(Block(), 0);
    Done(consume->OnProjectilePierce(shot, Impact(2), nullptr));
    EXPECT_EQ(Block(), 0) << "nothing to take";
    Engine::Discard(avatar->entity()->block()->Gain(7));
    // The amount is still 2 and would leave 5 of the 7, so consumeAll has to override it.
    consume->consumeAll = true;
    Done(consume->OnProjectileImpact(shot, Impact(1), nullptr));
    EXPECT_EQ(Block(), 0);
    EXPECT_EQ(Health(), avatar->startingHealth) << "no damage dealt";
}

TEST_F(AvatarEffectsTest, LosingHealthIsDamageWithoutTheDamageStatOrADealtReport) {
    Ref<DM::LoseHealthEffect> lose = AddEffect<DM::LoseHealthEffect>();
    // Counts the ability's dealt-damage reports over all three losses below and must still be 0 at
    // the end.
    int32_t reports = 0;
    ability->onDealtDamage->Add(DM::PlayerAbility::DealtDamageEvent::SyncHandler::Bind(
        &reports, [&reports](Ref<DM::Projectile>, std::shared_ptr<DM::ImpactRecord>) { ++reports; }));
    // A loss that used the damage stat would be 5 larger. Health of 3 after the first loss and 1
    // after the second rule that out.
    avatar->damage()->AddModifier(std::make_shared<DM::PlayerStatModifier>(5));
    std::vector<std::shared_ptr<DM::DamageRecord>> records;
    avatar->entity()->onDamaged->Add(Entity::DamageEvent::SyncHandler::Bind(
        &records, [&records](std::shared_ptr<DM::DamageRecord> record) { records.push_back(record); }));
    Engine::Discard(avatar->entity()->block()->Gain(1));

    // Damage may take some frames, so the task is kept and polled. The limit of 10 ends the wait
    // if it hangs, and Done then reports it.
    Task<> hurt = lose->OnAbilityStart();
    StepUntil([&] { return hurt.IsCompleted(); }, 10);
    Done(hurt);
    // Asserted, because the next lines index into the vector.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_FALSE(records[0]->attacker) << "no projectile: no dealer";
    EXPECT_EQ(records[0]->blocked, 1) << "block first";
    EXPECT_EQ(Health(), 3);

    lose->ignoreBlock = true;
    lose->amount = std::make_shared<VariableReference>(2);
    // The first loss used up the single block, so exactly 5 is present now. Finding 5 afterwards
    // proves that the loss of 2 went past it, from 3 health to 1.
    Engine::Discard(avatar->entity()->block()->Gain(5));
    hurt = lose->OnProjectileImpact(shot, Impact(1), nullptr);
    StepUntil([&] { return hurt.IsCompleted(); }, 10);
    Done(hurt);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]->attackingEntity(), shot->entity) << "the event's projectile deals it";
    EXPECT_EQ(Health(), 1);
    EXPECT_EQ(Block(), 5);

    // The amount is still 2 and only 1 health is left, so this loss kills.
    hurt = lose->OnTurnBegin();
    StepUntil([&] { return hurt.IsCompleted(); }, 10);
    EXPECT_FALSE(avatar->isAlive()) << "the avatar can die of it";
    EXPECT_EQ(reports, 0);
}

} // namespace
} // namespace StatusTests
