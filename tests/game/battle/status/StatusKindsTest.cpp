// The status kinds: what each hooks while present and leaves when it goes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/battle/avatar/HardenedStatus.h"
#include "game/battle/avatar/IncreaseHasteStatus.h"
#include "game/battle/avatar/IncreaseLaunchStatus.h"
#include "game/battle/avatar/IncreaseStrengthStatus.h"
#include "game/battle/avatar/InvulnerableStatus.h"
#include "game/battle/avatar/ParryStatus.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/ProtectionStatus.h"
#include "game/battle/avatar/ReduceHealthEffect.h"
#include "game/battle/avatar/RetaliateStatus.h"
#include "game/battle/avatar/RiposteStatus.h"
#include "game/battle/avatar/SappedStatus.h"
#include "game/battle/avatar/SluggishStatus.h"
#include "game/battle/avatar/StymiedStatus.h"
#include "game/battle/avatar/ToxinStatus.h"
#include "game/battle/avatar/VigorStatus.h"
#include "support/LogCapture.h"
#include "StatusFixture.h"

namespace StatusTests {
namespace {

// Runs the status kinds one or two at a time against the fixture's live avatar. A test makes an
// asset with Prefab, puts a copy on the avatar with Add, and then reads the effect where it shows:
// a stat's Calculate, health, block, actions or a target's health. Statuses end either through
// Remove or by ticking down in TurnStart, which invokes the fight's turn-start event. Hooks go
// with the status object at the end of a frame, so a check that a hook has gone needs a Step
// first.
class KindsTest : public StatusTest {
protected:
    // The base goes first because it provides the avatar. Maximum and current health both become
    // 10, the start for the absolute health figures in the tests below.
    void SetUp() override {
        StatusTest::SetUp();
        // Room for several hits.
        Engine::Discard(avatar->entity()->health()->SetMax(10, DM::ResourceMaxBehaviour::SetToMax));
    }
    void Remove(const Ref<StatusEffect>& status) {
        avatar->RemoveStatusEffect(status);
        Step();  // the object goes at the end of the frame, with its hooks
    }
};

TEST_F(KindsTest, StepKindsScaleTheirStatAndGiveItBackWhenTheyGo) {
    // add and stat are functions so that a status is created only when the loop reaches its case.
    // Built up front, haste and sluggish would sit on avatarSteps together and spoil each other's
    // result.
    struct Case {
        const char* name;
        std::function<Ref<StatusEffect>()> add;
        std::function<std::shared_ptr<DM::PlayerStat>()> stat;
        int32_t base;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"haste", [&] { return Add(Prefab<DM::IncreaseHasteStatus>("Haste"), 1); }, [&] { return avatar->avatarSteps(); },
         4, 6},
        {"launch", [&] { return Add(Prefab<DM::IncreaseLaunchStatus>("Launch"), 1); },
         [&] { return avatar->projectileSteps(); }, 4, 6},
        {"sluggish", [&] { return Add(Prefab<DM::SluggishStatus>("Sluggish"), 1); }, [&] { return avatar->avatarSteps(); },
         1, 0},
    };
    for (const Case& c : cases) {
        Ref<StatusEffect> status = c.add();
        EXPECT_EQ(c.stat()->Calculate(c.base), c.expected) << c.name;
        Remove(status);
        EXPECT_EQ(c.stat()->Calculate(c.base), c.base) << c.name << " gone";
        // An empty modifier list is checked as well as the result, since a leftover modifier could
        // happen to leave this one base unchanged.
        EXPECT_EQ(c.stat()->modifiers.Count(), 0) << c.name;
    }
}

// Both act on the same stat, and their changes must add up before they are applied. If they scaled
// in sequence, say by 1.5 and then by 0.5, a base of 3 would give 2.25 instead of 3.
TEST_F(KindsTest, HasteAndSluggishCancelOut) {
    Add(Prefab<DM::IncreaseHasteStatus>("Haste"), 1);
    Add(Prefab<DM::SluggishStatus>("Sluggish"), 1);
    EXPECT_EQ(avatar->avatarSteps()->Calculate(3), 3);
}

// The bonus equals the status's current value. On a base of 1, value 3 gives 4; a turn start
// lowers it to 2, giving 3; adding 2 merges into the same status at 4, giving 5. Four more turn
// starts bring it to 0 and off the list.
TEST_F(KindsTest, StrengthFollowsItsValueDownEachTurnAndUpWithAnAddedApplication) {
    Ref<DM::IncreaseStrengthStatus> prefab = Prefab<DM::IncreaseStrengthStatus>("Strength", DuplicateBehavior::Add);
    Ref<DM::IncreaseStrengthStatus> strength = Add(prefab, 3);
    const auto damage = [&] { return avatar->damage()->Calculate(1); };
    EXPECT_EQ(damage(), 4);
    TurnStart();
    EXPECT_EQ(damage(), 3);
    Add(prefab, 2);
    EXPECT_EQ(damage(), 5);
    TurnStart();
    TurnStart();
    TurnStart();
    TurnStart();
    EXPECT_FALSE(avatar->statusEffects.Contains(strength));
    Step();
    EXPECT_EQ(damage(), 1) << "the bonus left with the status";
    EXPECT_EQ(avatar->damage()->modifiers.Count(), 0);
}

TEST_F(KindsTest, SappedReducesOnlyWhatStaysAboveZero) {
    struct Case {
        int32_t reduction;
        int32_t damage;
        int32_t expected;
    };
    Ref<DM::SappedStatus> prefab = Prefab<DM::SappedStatus>("Sapped");
    // A reduction that would reach zero or less is dropped whole, not cut short: 1 off 2 gives 1,
    // but 1 off 1 stays 1, and 5 off 3 stays 3 rather than becoming 1.
    for (const Case& c : {Case{1, 3, 2}, Case{1, 2, 1}, Case{1, 1, 1}, Case{5, 3, 3}, Case{2, 3, 1}}) {
        // Set on the prefab before Add, so the new status starts out with this case's reduction.
        prefab->damageReduction = c.reduction;
        Ref<DM::SappedStatus> sapped = Add(prefab, 1);
        EXPECT_EQ(avatar->damage()->Calculate(c.damage), c.expected) << c.reduction << " off " << c.damage;
        Remove(sapped);
        EXPECT_EQ(avatar->damage()->Calculate(c.damage), c.damage) << "the hook left";
    }
}

TEST_F(KindsTest, InvulnerableHoldsOnlyWhilePresent) {
    Ref<DM::InvulnerableStatus> status = Add(Prefab<DM::InvulnerableStatus>("Invulnerable"), 1);
    EXPECT_TRUE(avatar->entity()->isInvulnerable);
    Remove(status);
    EXPECT_FALSE(avatar->entity()->isInvulnerable);
}

// The order matters: block gained before the damage landed would have absorbed the first hit and
// left health at 10.
TEST_F(KindsTest, HardenedBlocksAsMuchAsEachHitDealt) {
    Add(Prefab<DM::HardenedStatus>("Hardened"), 2);
    HitAvatar(2);
    EXPECT_EQ(Health(), 8);
    EXPECT_EQ(Block(), 2) << "block after the hit, as large as the hit";
    HitAvatar(1);
    EXPECT_EQ(Health(), 8) << "the new block absorbed it";
    EXPECT_EQ(Block(), 2) << "1 spent, 1 gained";
}

TEST_F(KindsTest, ParryZeroesEveryAttackSoHardenedGainsNothingButRiposteStillCounts) {
    Add(Prefab<DM::HardenedStatus>("Hardened"), 2);
    Add(Prefab<DM::RiposteStatus>("Riposte"), 2);
    Add(Prefab<DM::ParryStatus>("Parry"), 2);
    std::shared_ptr<DM::DamageRecord> record = HitAvatar(3);
    EXPECT_FALSE(record) << "nothing applied, so no damage feedback";
    EXPECT_EQ(Health(), 10);
    EXPECT_EQ(Block(), 0);
    // A second parried hit before the turn start shows that riposte pays one action however many
    // attacks came, not one for each.
    HitAvatar(2);
    TurnStart();
    EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max() + 1) << "one action above the maximum, once";
    TurnStart();
    EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max() + 1) << "no attack since: nothing more";
}

TEST_F(KindsTest, ToxinHurtsByItsValueEachTurnAsAnAttackWithoutADealer) {
    Ref<DM::ToxinStatus> toxin = Add(Prefab<DM::ToxinStatus>("Toxin"), 3);
    // This is more block than the largest tick, so a tick that respected block would show in both
    // the health list and the final block.
    Engine::Discard(avatar->entity()->block()->Gain(5));
    std::vector<int32_t> health;
    for (int turn = 0; turn < 3; ++turn) {
        TurnStart();
        health.push_back(Health());
    }
    EXPECT_EQ(health, (std::vector<int32_t>{7, 5, 4})) << "3, then 2, then 1";
    EXPECT_EQ(Block(), 5) << "block ignored by default";
    EXPECT_FALSE(avatar->statusEffects.Contains(toxin));
}

TEST_F(KindsTest, TheToxinTickIsParriedAndCountedByRiposte) {
    Add(Prefab<DM::ToxinStatus>("Toxin"), 2);
    Add(Prefab<DM::RiposteStatus>("Riposte"), 5);
    Add(Prefab<DM::ParryStatus>("Parry"), 5);
    // The newest ticks first: parry and riposte lose 1, then the toxin attacks.
    TurnStart();
    EXPECT_EQ(Health(), 10);
    // In the first start riposte had already ticked when the toxin attacked, so that attack earns
    // its action only now.
    TurnStart();
    EXPECT_EQ(avatar->actions()->amount(), avatar->actions()->max() + 1);
}

TEST_F(KindsTest, RetaliateAnswersAnAttackerAndHoldsTheAttackHalfASecond) {
    MakeBeast(2);
    Add(Prefab<DM::RetaliateStatus>("Retaliate"), 1);
    Ref<Entity> attacker = MakeTarget("Scale", 5);
    // Damage is called directly because HitAvatar would step to the end and hide the pause. The
    // answer lands before the call returns, so the attacker is checked without a step.
    Task<std::shared_ptr<DM::DamageRecord>> hit =
        avatar->entity()->Damage(1, Ref<DM::IDamageDealer>(attacker), nullptr, false, 0);
    EXPECT_EQ(attacker->health()->amount(), 3) << "the beast's strength, dealt by the avatar";
    EXPECT_EQ(Health(), 10) << "the attack waits for the answer";
    Step(20);
    EXPECT_EQ(Health(), 10) << "still within the pause";
    StepUntil([&] { return hit.IsCompleted(); }, 60);
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(Health(), 9);
}

TEST_F(KindsTest, RetaliateIgnoresStatusFieldsAndDealerlessHits) {
    MakeBeast(2);
    Add(Prefab<DM::RetaliateStatus>("Retaliate"), 5);
    Ref<DM::ReduceHealthEffect> field =
        GameObject::New<DM::ReduceHealthEffect>("Puddle")->GetComponent<DM::ReduceHealthEffect>();
    Task<> applied = field->Apply(avatar);
    // The limit of 10 frames is the real check: an answered hit is still paused after 20, so a
    // wrong answer would leave this task unfinished.
    StepUntil([&] { return applied.IsCompleted(); }, 10);
    EXPECT_TRUE(applied.IsCompletedSuccessfully()) << "no pause: nobody answered";
    EXPECT_EQ(Health(), 9);
    Add(Prefab<DM::ToxinStatus>("Toxin"), 1);
    // Invoked by hand because TurnStart allows 120 frames, long enough to hide a pause.
    Task<> started = fight->onPlayerTurnStart->Invoke();
    StepUntil([&] { return started.IsCompleted(); }, 10);
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_EQ(Health(), 8);
}

TEST_F(KindsTest, ProtectionRefusesOnlyNegativeStatusesAddedAfterIt) {
    Ref<DM::SluggishStatus> before = Add(Prefab<DM::SluggishStatus>("Before", DuplicateBehavior::KeepHigher,
                                                                    EffectType::Negative),
                                         2);
    Add(Prefab<DM::ProtectionStatus>("Protection"), 2);
    // Protection judges by effectType, and Prefab defaults to Positive, so Negative has to be
    // passed here. The reference stays valid until the frame ends, although the status is already
    // off the list.
    Ref<DM::StymiedStatus> refused =
        Add(Prefab<DM::StymiedStatus>("Stymied", DuplicateBehavior::KeepHigher, EffectType::Negative), 2);
    ASSERT_TRUE(refused) << "it was created and announced";
    EXPECT_FALSE(avatar->statusEffects.Contains(refused)) << "and is already off the list when AddStatusEffect returns";
    Ref<DM::InvulnerableStatus> positive = Add(Prefab<DM::InvulnerableStatus>("Invulnerable"), 1);
    EXPECT_TRUE(avatar->statusEffects.Contains(positive));
    EXPECT_TRUE(avatar->statusEffects.Contains(before));
    Step();
    EXPECT_FALSE(refused);
}

// Vigor listens to the ability's onDealtDamage only between the avatar's onAbilityStart and
// onAbilityEnd. The same impact is therefore raised before, during and after an ability, and only
// the middle one takes sturdy from 5 to 4.
TEST_F(KindsTest, VigorAddsAHitThatNeverKillsDuringEachAbility) {
    Add(Prefab<DM::VigorStatus>("Vigor"), 1);
    Ref<DM::Projectile> shot = MakeShot();
    Ref<Entity> sturdy = MakeTarget("Sturdy", 5);
    Ref<Entity> frail = MakeTarget("Frail", 1);
    auto impact = MakeImpact(shot, {sturdy, frail});
    // Raises the damage event by hand, without firing the shot, so any health lost comes from
    // vigor alone.
    const auto dealt = [&](std::shared_ptr<DM::ImpactRecord> record) {
        Task<> raised = ability->onDealtDamage->Invoke(shot, record);
        StepUntil([&] { return raised.IsCompleted(); }, 10);
        EXPECT_TRUE(raised.IsCompletedSuccessfully());
    };

    dealt(impact);
    EXPECT_EQ(sturdy->health()->amount(), 5) << "no ability running: not hooked";
    Task<> started = avatar->onAbilityStart->Invoke(Ref<DM::PlayerAbility>(ability));
    ASSERT_TRUE(started.IsCompletedSuccessfully());
    dealt(impact);
    EXPECT_EQ(sturdy->health()->amount(), 4);
    EXPECT_EQ(frail->health()->amount(), 1) << "one health left: skipped";
    dealt(nullptr);
    EXPECT_EQ(sturdy->health()->amount(), 4) << "damage without an impact: nothing";
    Task<> ended = avatar->onAbilityEnd->Invoke(Ref<DM::PlayerAbility>(ability));
    ASSERT_TRUE(ended.IsCompletedSuccessfully());
    dealt(impact);
    EXPECT_EQ(sturdy->health()->amount(), 4) << "unhooked at the ability's end";
}

TEST_F(KindsTest, StatusesLeaveTheirHooksWhenTheFightSceneGoes) {
    MakeBeast(1);
    Add(Prefab<DM::SappedStatus>("Sapped"), 1);
    Add(Prefab<DM::SluggishStatus>("Sluggish"), 1);
    Add(Prefab<DM::IncreaseStrengthStatus>("Strength"), 1);
    Add(Prefab<DM::RetaliateStatus>("Retaliate"), 1);
    Add(Prefab<DM::VigorStatus>("Vigor"), 1);
    // Capturing starts after the statuses are added, so only errors logged during the teardown
    // count.
    Testing::LogCapture log;
    // The avatar and the fight go in the same pass as the statuses under it.
    Engine::Object::Destroy(Ref<Engine::Object>(fight->gameObject()));
    Engine::Object::Destroy(Ref<Engine::Object>(avatar->gameObject()));
    Step();
    EXPECT_FALSE(avatar);
    EXPECT_EQ(log.ErrorCount(), 0) << testing::PrintToString(log.Conditions());
}

} // namespace
} // namespace StatusTests
