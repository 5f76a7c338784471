/*
 * Drives entities through hits, deaths and revivals and checks the records, pools, sounds and
 * order of events that result. A hit raises onAttacked, takes from block and health, raises
 * onDamaged and, if health reaches zero, goes on to the three death events. Watch writes these
 * events to the fixture's trace, which most tests compare as a whole, so an unexpected extra event
 * fails them too. Attack and death handlers run newest first, so a handler added after Watch acts
 * before the trace is written. Where waiting matters, a task completion source holds a handler
 * open while the test looks at the half-finished state.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/CollisionValue.h"
#include "support/battle/DamageDealerDouble.h"
#include "support/battle/RedirectEntityDouble.h"

#include "EntityFixture.h"

namespace EntityTests {
namespace {

using Engine::TaskCompletionSource;

// Only the area-of-effect flag varies, because the direct-hit result of a kill depends on it. A
// new record is made per call, so comparing pointers later shows that the very same impact was
// passed on.
std::shared_ptr<ImpactRecord> Impact(bool areaOfEffect) {
    return std::make_shared<ImpactRecord>(nullptr, Engine::Vector2(1, 2), Engine::Vector2(1, 0), Engine::Vector2(-1, 0),
                                          Engine::Vector2(-1, 0), 1, false, false, areaOfEffect);
}

// --- the hit ---

struct DamageCase {
    const char* name;
    int32_t health, block, amount;
    bool ignoreBlock = false;
    int32_t attackSetTo = -1;  // an attacked handler sets the attack to this (-1: no handler)
    bool invulnerable = false;
    // Expected: a null result, else the record's blocked amount and damage received.
    bool applied = true;
    // Received is the health really lost, not the attack left after block: an attack of 5 on 2
    // health receives 2.
    int32_t blocked = 0, received = 0;
    int32_t healthAfter = 0, blockAfter = 0;
    std::vector<std::string> sounds = {};
    Trace events = {};
};

class EntityDamage : public EntityFixture, public ::testing::WithParamInterface<DamageCase> {};

// Runs one hit per case and checks the record, both pools, the dead flag, the sounds and the
// trace. Health and block are given separately, so a case can show which pool paid for the attack.
TEST_P(EntityDamage, AppliesTheHitInOrder) {
    const DamageCase& c = GetParam();
    Ref<Entity> target = Make("t", c.health, c.block);
    target->blockSound = "event:/block";
    target->damageSound = "event:/damage";
    target->isInvulnerable = c.invulnerable;
    Watch(target);
    if (c.attackSetTo >= 0) {
        // Added after the watcher, so it runs before it (newest first).
        target->onAttacked->Add(Entity::AttackEvent::AsyncHandler::Bind(
            this, [to = c.attackSetTo](std::shared_ptr<AttackRecord> r) { return r->damage->SetAmount(to); }));
    }
    Ref<Testing::DamageDealerDouble> dealer = Engine::GameObject::New<Testing::DamageDealerDouble>("dealer")
                                                  ->GetComponent<Testing::DamageDealerDouble>();
    auto impact = Impact(false);

    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(c.amount, dealer, impact, c.ignoreBlock, 7);

    // No handler in these cases waits for anything, so the hit has finished by the time the call
    // returns and its result can be read at once.
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    std::shared_ptr<DamageRecord> record = hit.Result();
    if (!c.applied) {
        // An attack of zero, whether passed in or set by a handler, and an invulnerable target end
        // the same way: onAttacked has been raised, but there is no record, no pool change and no
        // onDamaged.
        EXPECT_EQ(record, nullptr);
    } else {
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->attacker, dealer);
        EXPECT_EQ(record->target, target);
        EXPECT_EQ(record->impact, impact);
        EXPECT_EQ(record->damageFlavor, 7);
        EXPECT_FALSE(record->isCoreBlast);
        EXPECT_EQ(record->healthBefore, c.health);
        // The record keeps the attack as the handlers left it, before block is taken off.
        // PartlyBlocked has damage 5, blocked 3 and received 2.
        EXPECT_EQ(record->damage, c.attackSetTo >= 0 ? c.attackSetTo : c.amount);
        EXPECT_EQ(record->blocked, c.blocked);
        EXPECT_EQ(record->healthAfter, c.healthAfter);
        EXPECT_EQ(record->damageRecieved(), c.received);
    }
    EXPECT_EQ(target->health()->amount(), c.healthAfter);
    EXPECT_EQ(target->block()->amount(), c.blockAfter);
    // This holds because the cases all start with health above zero, so ending at zero means this
    // hit killed.
    EXPECT_EQ(target->isDead, c.healthAfter == 0);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(trace, c.events);
}

// PartlyBlocked: 5 against block 3 empties the block and leaves 2, so health goes from 10 to 8 and
// both sounds play, block first. WhollyBlocked: 3 against block 5 leaves block 2 and health 10;
// onDamaged is still raised, with 0, but the damage sound stays silent. KillThroughBlock: 3 minus
// block 1 is exactly the 2 health left, so the death events follow onDamaged.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityDamage,
    ::testing::Values(
        DamageCase{.name = "ZeroChangesNothing", .health = 10, .block = 2, .amount = 0, .applied = false,
                   .healthAfter = 10, .blockAfter = 2, .events = {"t onAttacked 0"}},
        DamageCase{.name = "AttackedHandlerCancels", .health = 10, .block = 2, .amount = 5, .attackSetTo = 0,
                   .applied = false, .healthAfter = 10, .blockAfter = 2, .events = {"t onAttacked 0"}},
        DamageCase{.name = "AttackedHandlerRaises", .health = 10, .block = 0, .amount = 2, .attackSetTo = 4,
                   .received = 4, .healthAfter = 6, .sounds = {"event:/damage"},
                   .events = {"t onAttacked 4", "t onDamaged 4"}},
        DamageCase{.name = "Invulnerable", .health = 10, .block = 2, .amount = 5, .invulnerable = true,
                   .applied = false, .healthAfter = 10, .blockAfter = 2, .events = {"t onAttacked 5"}},
        DamageCase{.name = "ZeroOnInvulnerable", .health = 10, .block = 0, .amount = 0, .invulnerable = true,
                   .applied = false, .healthAfter = 10, .events = {"t onAttacked 0"}},
        DamageCase{.name = "PartlyBlocked", .health = 10, .block = 3, .amount = 5, .blocked = 3, .received = 2,
                   .healthAfter = 8, .blockAfter = 0, .sounds = {"event:/block", "event:/damage"},
                   .events = {"t onAttacked 5", "t onDamaged 2"}},
        DamageCase{.name = "WhollyBlocked", .health = 10, .block = 5, .amount = 3, .blocked = 3, .received = 0,
                   .healthAfter = 10, .blockAfter = 2, .sounds = {"event:/block"},
                   .events = {"t onAttacked 3", "t onDamaged 0"}},
        DamageCase{.name = "IgnoresBlock", .health = 10, .block = 3, .amount = 5, .ignoreBlock = true, .blocked = 0,
                   .received = 5, .healthAfter = 5, .blockAfter = 3, .sounds = {"event:/damage"},
                   .events = {"t onAttacked 5", "t onDamaged 5"}},
        DamageCase{.name = "Overkill", .health = 2, .block = 0, .amount = 5, .received = 2, .healthAfter = 0,
                   .sounds = {"event:/damage"},
                   .events = {"t onAttacked 5", "t onDamaged 2", "t onPreDie", "t onDie", "t onPostDie"}},
        DamageCase{.name = "KillThroughBlock", .health = 2, .block = 1, .amount = 3, .blocked = 1, .received = 2,
                   .healthAfter = 0, .blockAfter = 0, .sounds = {"event:/block", "event:/damage"},
                   .events = {"t onAttacked 3", "t onDamaged 2", "t onPreDie", "t onDie", "t onPostDie"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Make sets neither sound path. The hit must still work without them, and also without a dealer or
// an impact: 5 minus block 3 takes 2 from health 10.
TEST_F(EntityFixture, EmptySoundPathsPlayNothing) {
    Ref<Entity> target = Make("t", 10, 3);
    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(5, nullptr, nullptr, false, 0);
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(target->health()->amount(), 8);
}

// The three pool operations start in order before any of them finishes: the
// health loss already reads the attack pool cut by the block.
TEST_F(EntityFixture, PoolOperationsStartTogetherAndAreAwaitedTogether) {
    Ref<Entity> target = Make("t", 10, 3);
    Watch(target);
    TaskCompletionSource<> blockGate;
    // The lambda holds a copy of the gate, yet SetResult on the local one below releases it:
    // copies share one underlying task.
    target->block()->onLose->Add(DM::Resource::ChangeEvent::AsyncHandler::Bind(
        this, [blockGate](std::shared_ptr<DM::ResourceChangeRecord>) { return blockGate.task(); }));

    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(5, nullptr, nullptr, false, 0);

    // Block has lost 3 and health 2 while the block's handler is still waiting. onDamaged is
    // missing from the trace because it has to wait for all the pool operations.
    EXPECT_FALSE(hit.IsCompleted());
    EXPECT_EQ(target->block()->amount(), 0);
    EXPECT_EQ(target->health()->amount(), 8);
    EXPECT_EQ(trace, (Trace{"t onAttacked 5"}));
    // Releasing the gate runs the rest of the hit inside this call, so the next line can already
    // expect it to be complete.
    blockGate.SetResult();
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(hit.Result()->healthAfter, 8);
    EXPECT_EQ(trace, (Trace{"t onAttacked 5", "t onDamaged 2"}));
}

// onDamaged in the parallel form: every handler starts, oldest first, before
// any finishes; the hit completes when all have.
TEST_F(EntityFixture, DamagedHandlersRunInParallel) {
    Ref<Entity> target = Make("t", 10);
    TaskCompletionSource<> first, second;
    // Builds a handler that logs its name when it starts and then stays unfinished until its gate
    // is set, so starting and finishing can be observed apart.
    auto hold = [this](const char* name, TaskCompletionSource<> gate) {
        return Entity::DamageEvent::AsyncHandler::Bind(&gate, [this, name, gate](std::shared_ptr<DamageRecord>) {
            trace.push_back(name);
            return gate.task();
        });
    };
    target->onDamaged->Add(hold("first", first));
    target->onDamaged->Add(hold("second", second));

    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(1, nullptr, nullptr, false, 0);

    EXPECT_EQ(trace, (Trace{"first", "second"}));
    // The gates are released in reverse order on purpose. If the hit waited for just one of the
    // handlers, or for whichever ended first, it would be complete here.
    second.SetResult();
    EXPECT_FALSE(hit.IsCompleted());
    first.SetResult();
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
}

// A kill's death record: the killing damage, its dealer, and a direct hit
// exactly for a shot that is not an area of effect.
struct KillCase {
    const char* name;
    int impact;  // 0 none, 1 contact, 2 area of effect
    bool direct;
};

class EntityKill : public EntityFixture, public ::testing::WithParamInterface<KillCase> {};

TEST_P(EntityKill, DeathRecordCarriesTheKillingHit) {
    Ref<Entity> target = Make("t", 1);
    Ref<Entity> killer = Make("killer", 1);
    std::shared_ptr<DeathRecord> death;
    // Damage returns the damage record only, so the death record has to be caught from the event.
    target->onDie->Add(Entity::DeathEvent::SyncHandler::Bind(this, [&death](std::shared_ptr<DeathRecord> r) { death = r; }));
    std::shared_ptr<ImpactRecord> impact = GetParam().impact == 0 ? nullptr : Impact(GetParam().impact == 2);

    // An attack of 3 on 1 health kills in all three cases; what differs is the impact.
    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(3, killer, impact, false, 0);

    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->entity, target);
    EXPECT_EQ(death->attacker, killer);
    // The dealer is itself an entity here, so the attacking entity and the attacker are the same
    // object.
    EXPECT_EQ(death->attackingEntity(), killer);
    // Both sides are the same record object, so a death handler sees the very record that the
    // caller of Damage receives.
    EXPECT_EQ(death->damageRecord, hit.Result());
    EXPECT_EQ(death->isDirectHit, GetParam().direct);
}

INSTANTIATE_TEST_SUITE_P(Impacts, EntityKill,
                         ::testing::Values(KillCase{"NoImpact", 0, false}, KillCase{"Contact", 1, true},
                                           KillCase{"AreaOfEffect", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityFixture, HitOnADeadEntityRaisesItsEventsButDoesNotDieAgain) {
    Ref<Entity> target = Make("t", 1);
    // With true as the third argument the death skips its onAttacked step and goes straight to the
    // death events; other tests here rely on the same call.
    Task<> died = target->Die(nullptr, false, true, false, nullptr);
    ASSERT_TRUE(died.IsCompletedSuccessfully());
    // Setting the amount gives the next hit something to take but does not revive: isDead stays
    // set. The value is not held to the maximum of 1 either, as the 4 in the trace below shows.
    target->health()->amount(4);
    Watch(target);

    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(5, nullptr, nullptr, false, 0);

    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_NE(hit.Result(), nullptr);
    // Health falls from 4 to zero again, but the entity is already dead, so no death events follow
    // onDamaged.
    EXPECT_EQ(trace, (Trace{"t onAttacked 5", "t onDamaged 4"}));
}

TEST_F(EntityFixture, FailingAttackedHandlerAppliesNothing) {
    Ref<Entity> target = Make("t", 10, 2);
    Watch(target);
    target->onAttacked->Add(Entity::AttackEvent::SyncHandler::Bind(
        this, [](std::shared_ptr<AttackRecord>) { throw std::runtime_error("attacked handler failed"); }));

    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(5, nullptr, nullptr, false, 0);

    // The handler's exception does not leave the Damage call itself; it is stored in the task. A
    // caller that ignores the task would not notice that the hit failed.
    ASSERT_TRUE(hit.IsFaulted());
    EXPECT_EQ(target->health()->amount(), 10);
    EXPECT_EQ(target->block()->amount(), 2);
    EXPECT_TRUE(trace.empty());  // the failing handler is the newest: it runs first
}

TEST_F(EntityFixture, NegativeDamageIsRefused) {
    Ref<Entity> target = Make("t", 10, 2);
    Watch(target);

    // Refused before onAttacked is raised, so no handler sees a negative attack, and without the
    // refusal a negative loss could raise the pools.
    Task<std::shared_ptr<DamageRecord>> hit = target->Damage(-3, nullptr, nullptr, false, 0);

    ASSERT_TRUE(hit.IsFaulted());
    // The error sits in the task, so it is rethrown here to check its type.
    EXPECT_THROW(std::rethrow_exception(hit.Exception()), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(target->health()->amount(), 10);
    EXPECT_EQ(target->block()->amount(), 2);
    EXPECT_TRUE(trace.empty());
}

// --- death ---

struct DieCase {
    const char* name;
    bool dead, invulnerable, ignoreInvulnerability;
    bool dies;
};

class EntityDie : public EntityFixture, public ::testing::WithParamInterface<DieCase> {};

// A death that is refused completes normally instead of failing, so a caller has to look at isDead
// to tell the two outcomes apart.
TEST_P(EntityDie, GuardsComeFirst) {
    const DieCase& c = GetParam();
    Ref<Entity> target = Make("t", 5);
    target->isDead = c.dead;
    target->isInvulnerable = c.invulnerable;
    Watch(target);

    // The third argument is false, so a death that goes ahead raises onAttacked first, with the 5
    // health left as its amount.
    Task<> died = target->Die(nullptr, true, false, c.ignoreInvulnerability, nullptr);

    ASSERT_TRUE(died.IsCompletedSuccessfully());
    if (c.dies) {
        EXPECT_EQ(trace, (Trace{"t onAttacked 5", "t onPreDie", "t onDie", "t onPostDie"}));
        EXPECT_EQ(target->health()->amount(), 0);
        EXPECT_TRUE(target->isDead);
    } else {
        // isDead is not checked in this branch because two of the refused cases start out dead.
        EXPECT_TRUE(trace.empty());
        EXPECT_EQ(target->health()->amount(), 5);
    }
}

// Ignoring invulnerability lifts that one guard and no other: InvulnerableForced dies, while
// DeadForced stays refused because the entity is already dead.
INSTANTIATE_TEST_SUITE_P(Guards, EntityDie,
                         ::testing::Values(DieCase{"Alive", false, false, false, true},
                                           DieCase{"AlreadyDead", true, false, false, false},
                                           DieCase{"Invulnerable", false, true, false, false},
                                           DieCase{"InvulnerableForced", false, true, true, true},
                                           DieCase{"DeadForced", true, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The attack of a death names the entity's own health; a handler that cuts it
// changes health directly and the death goes on.
TEST_F(EntityFixture, DeathAttackNamesTheHealthPool) {
    Ref<Entity> target = Make("t", 5);
    std::shared_ptr<AttackRecord> attack;
    target->onAttacked->Add(Entity::AttackEvent::AsyncHandler::Bind(this, [&attack](std::shared_ptr<AttackRecord> r) {
        attack = r;
        // The attack's damage is the health pool itself, so this empties the entity's health on
        // the spot, unlike in a hit, where the handler changes a separate attack amount.
        return r->damage->SetAmount(0);
    }));
    std::shared_ptr<DeathRecord> death;
    target->onPostDie->Add(
        Entity::DeathEvent::SyncHandler::Bind(this, [&death](std::shared_ptr<DeathRecord> r) { death = r; }));

    Task<> died = target->Die(nullptr, false, false, false, nullptr);

    ASSERT_TRUE(died.IsCompletedSuccessfully());
    ASSERT_NE(attack, nullptr);
    // Compares identity, not value: a copy of the pool with the same amount would fail here.
    EXPECT_EQ(attack->damage, target->health());
    EXPECT_EQ(attack->impact, nullptr);
    EXPECT_EQ(attack->attacker, nullptr);
    ASSERT_NE(death, nullptr);
    // Die was given no damage record, so the death has none to carry and cannot count as a direct
    // hit.
    EXPECT_EQ(death->damageRecord, nullptr);
    EXPECT_FALSE(death->isDirectHit);
    EXPECT_TRUE(target->isDead);
}

TEST_F(EntityFixture, FailingPreDieStopsTheLaterDeathEvents) {
    Ref<Entity> target = Make("t", 5);
    Watch(target);
    // Added after Watch, so it runs before the watcher's own onPreDie handler. That is why the
    // trace stays empty instead of holding one entry.
    target->onPreDie->Add(Entity::DeathEvent::SyncHandler::Bind(
        this, [](std::shared_ptr<DeathRecord>) { throw std::runtime_error("pre-die failed"); }));

    Task<> died = target->Die(nullptr, false, true, false, nullptr);

    EXPECT_TRUE(died.IsFaulted());
    // The flag is set before the events are raised, so a failing handler leaves the entity dead
    // with onDie and onPostDie not raised.
    EXPECT_TRUE(target->isDead);
    EXPECT_EQ(trace, Trace{});
}

// Each death event finishes before the next starts.
TEST_F(EntityFixture, DeathEventsAreAwaitedOneAfterAnother) {
    Ref<Entity> target = Make("t", 5);
    Watch(target);
    TaskCompletionSource<> gate;
    // Being newest, this handler runs first and holds back the older watcher as well: handlers of
    // one death event wait for each other, unlike those of onDamaged.
    target->onPreDie->Add(
        Entity::DeathEvent::AsyncHandler::Bind(this, [gate](std::shared_ptr<DeathRecord>) { return gate.task(); }));

    Task<> died = target->Die(nullptr, false, true, false, nullptr);

    EXPECT_EQ(trace, Trace{});
    // With the gate open, the rest of the death runs to its end inside this call and all three
    // entries appear in order.
    gate.SetResult();
    EXPECT_TRUE(died.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"t onPreDie", "t onDie", "t onPostDie"}));
}

// --- revival ---

struct ResurrectCase {
    const char* name;
    // A new health of zero stands for a full pool, not for an empty one.
    int32_t newHealth, expected;
};

class EntityResurrect : public EntityFixture, public ::testing::WithParamInterface<ResurrectCase> {};

// The entity is killed first and watched only afterwards, so the trace holds the revival alone.
TEST_P(EntityResurrect, RevivesWithHealth) {
    Ref<Entity> target = Make("t", 10);
    Task<> died = target->Die(nullptr, false, true, false, nullptr);
    ASSERT_TRUE(died.IsCompletedSuccessfully());
    Watch(target);

    Task<> revived = target->Resurrect(GetParam().newHealth);

    ASSERT_TRUE(revived.IsCompletedSuccessfully());
    EXPECT_FALSE(target->isDead);
    EXPECT_TRUE(target->isAlive());
    EXPECT_EQ(target->health()->amount(), GetParam().expected);
    EXPECT_EQ(trace, (Trace{"t onResurrect"}));
}

// Make sets the maximum to 10. Zero fills the pool to 10, 4 is taken as it is, and 15 is cut to
// 10.
INSTANTIATE_TEST_SUITE_P(Amounts, EntityResurrect,
                         ::testing::Values(ResurrectCase{"ZeroFills", 0, 10}, ResurrectCase{"SetsAmount", 4, 4},
                                           ResurrectCase{"WithinTheMaximum", 15, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the virtual operations: a redirecting entity stands for its target ---

class EntityRedirect : public EntityFixture {
protected:
    // Returns the double's own type rather than a plain entity, so that a test can still reach
    // forwardDamage.
    Ref<Testing::RedirectEntityDouble> MakeRedirect(const char* name, const Ref<Entity>& target) {
        Ref<Testing::RedirectEntityDouble> redirect =
            Engine::GameObject::New<Testing::RedirectEntityDouble>(name)->GetComponent<Testing::RedirectEntityDouble>();
        redirect->targetEntity = target;
        return redirect;
    }
};

TEST_F(EntityRedirect, BaseDamageReadsAndKillsThroughTheVirtualOperations) {
    Ref<Entity> body = Make("body", 3, 1);
    Ref<Testing::RedirectEntityDouble> tile = MakeRedirect("tile", body);
    // With forwarding off, the tile runs the base Damage itself, while the pools and the death it
    // works with are still those of the body.
    tile->forwardDamage = false;
    Watch(body);
    Watch(tile);

    Task<std::shared_ptr<DamageRecord>> hit = tile->Damage(5, nullptr, nullptr, false, 0);

    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    // The numbers are the body's: block 1 takes 1 of the 5, the remaining 4 meet 3 health, so 3
    // are received and both pools end at zero.
    EXPECT_EQ(hit.Result()->healthBefore, 3);
    EXPECT_EQ(hit.Result()->blocked, 1);
    EXPECT_EQ(body->health()->amount(), 0);
    EXPECT_EQ(body->block()->amount(), 0);
    EXPECT_TRUE(body->isDead);
    // The tile's own flag stays clear, yet it does not count as alive, because that question is
    // answered by its target. Code that reads isDead directly on a redirect gets a different
    // answer from isAlive.
    EXPECT_FALSE(tile->isDead);
    EXPECT_FALSE(tile->isAlive());
    // The attack and damage events belong to the entity that was hit, the death events to the one
    // that died.
    EXPECT_EQ(trace, (Trace{"tile onAttacked 5", "tile onDamaged 3", "body onPreDie", "body onDie", "body onPostDie"}));
}

TEST_F(EntityRedirect, ForwardedDamageAndRevivalLandOnTheTarget) {
    Ref<Entity> body = Make("body", 4);
    Ref<Testing::RedirectEntityDouble> tile = MakeRedirect("tile", body);
    Watch(body);

    // forwardDamage keeps its default here, so the whole hit moves to the body: the record names
    // the body as target and the unwatched tile plays no part in the trace.
    Task<std::shared_ptr<DamageRecord>> hit = tile->Damage(4, nullptr, nullptr, false, 0);
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(hit.Result()->target, body);
    EXPECT_TRUE(body->isDead);
    EXPECT_FALSE(tile->isAlive());

    // Zero fills the body to its maximum of 4, and the tile counts as alive again along with it.
    Task<> revived = tile->Resurrect(0);
    ASSERT_TRUE(revived.IsCompletedSuccessfully());
    EXPECT_TRUE(tile->isAlive());
    EXPECT_EQ(body->health()->amount(), 4);
    EXPECT_EQ(trace, (Trace{"body onAttacked 4", "body onDamaged 4", "body onPreDie", "body onDie", "body onPostDie",
                            "body onResurrect"}));
}

struct LinkCase {
    const char* name;
    int a, b;  // 0 null, 1 first plain, 2 second plain, 3 redirect to the first, 4 redirect to the second
    bool linked;
};

class EntityLinks : public EntityRedirect, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(EntityLinks, IsLinked) {
    Ref<Entity> first = Make("first", 1);
    Ref<Entity> second = Make("second", 1);
    // The order has to match the numbers used by LinkCase, since the cases pick by index; a new
    // entry belongs at the end.
    std::vector<Ref<Entity>> pick = {nullptr, first, second, MakeRedirect("r1", first), MakeRedirect("r2", second)};
    EXPECT_EQ(Entity::IsLinked(pick[GetParam().a], pick[GetParam().b]), GetParam().linked);
}

// A redirect is linked to its target whichever side it stands on. Two nulls are linked, a null and
// a live entity are not, and two redirects with different targets are not.
INSTANTIATE_TEST_SUITE_P(Pairs, EntityLinks,
                         ::testing::Values(LinkCase{"Same", 1, 1, true}, LinkCase{"BothNull", 0, 0, true},
                                           LinkCase{"TwoPlain", 1, 2, false}, LinkCase{"RedirectFirst", 3, 1, true},
                                           LinkCase{"RedirectSecond", 1, 3, true},
                                           LinkCase{"RedirectToAnother", 4, 1, false},
                                           LinkCase{"TwoRedirects", 3, 4, false}, LinkCase{"NullAndPlain", 0, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The references still hold two different entities, but a destroyed engine object compares equal
// to null, so both fall under the rule for two nulls. A caller must not take a link as proof that
// the entities exist.
TEST_F(EntityRedirect, DestroyedObjectsAreLinkedAsNulls) {
    Ref<Entity> first = Make("first", 1);
    Ref<Entity> second = Make("second", 1);
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(first->gameObject()));
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(second->gameObject()));
    EXPECT_TRUE(Entity::IsLinked(first, second));
    EXPECT_TRUE(Entity::IsLinked(first, nullptr));
}

// --- what the entity knows of its object ---

struct LayerCase {
    const char* name;
    int32_t layer;
    bool scale, core, barrier, breakable, component;
};

class EntityLayers : public EntityFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(EntityLayers, KindsFollowTheLayer) {
    const LayerCase& c = GetParam();
    Ref<Entity> entity = Make("t", 1);
    // The layer is changed after the entity was made, so the kinds must follow the object's
    // present layer rather than one remembered at creation.
    entity->gameObject()->layer(c.layer);
    EXPECT_EQ(entity->isBeastScale(), c.scale);
    EXPECT_EQ(entity->isBeastCore(), c.core);
    EXPECT_EQ(entity->isBeastBarrier(), c.barrier);
    EXPECT_EQ(entity->isBeastBreakable(), c.breakable);
    EXPECT_EQ(entity->isBeastComponent(), c.component);
}

// Scale, core and barrier count as beast components. Breakable does not: layer 17 answers to its
// own check alone.
INSTANTIATE_TEST_SUITE_P(Layers, EntityLayers,
                         ::testing::Values(LayerCase{"Default", 0, false, false, false, false, false},
                                           LayerCase{"Scale", 13, true, false, false, false, true},
                                           LayerCase{"Core", 12, false, true, false, false, true},
                                           LayerCase{"Barrier", 10, false, false, true, false, true},
                                           LayerCase{"Breakable", 17, false, false, false, true, false},
                                           LayerCase{"AreaOfEffect", 11, false, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityFixture, FindsTheAvatarAndProjectileOfItsObject) {
    Ref<Entity> plain = Make("plain", 1);
    Ref<Entity> avatar = Engine::GameObject::New<Entity, DM::Avatar>("avatar")->GetComponent<Entity>();
    // The object is created with the projectile type alone, yet an entity must be found on it; the
    // assertion below guards the later uses of shot.
    Ref<Entity> shot = Engine::GameObject::New<DM::Projectile>("shot")->GetComponent<Entity>();
    ASSERT_TRUE(shot);

    EXPECT_FALSE(plain->isAvatar());
    EXPECT_FALSE(plain->isProjectile());
    EXPECT_TRUE(avatar->isAvatar());
    EXPECT_TRUE(avatar->isProjectile()) << "the avatar flies as its own projectile";
    EXPECT_TRUE(shot->isProjectile());
    EXPECT_EQ(shot->projectile, shot->gameObject()->GetComponent<DM::Projectile>());
    // An entity names itself as a damage dealer by the name its object was given.
    EXPECT_EQ(plain->damageDealerName(), "plain");
}

TEST_F(EntityFixture, AliveOnlyWhileActiveEnabledAndNotDead) {
    Ref<Entity> entity = Make("t", 1);
    EXPECT_TRUE(entity->isAlive());
    entity->enabled(false);
    EXPECT_FALSE(entity->isAlive());
    // Each condition is restored before the next is broken, so every false result has a single
    // cause.
    entity->enabled(true);
    entity->gameObject()->SetActive(false);
    EXPECT_FALSE(entity->isAlive());
    entity->gameObject()->SetActive(true);
    entity->isDead = true;
    EXPECT_FALSE(entity->isAlive());
}

TEST_F(EntityFixture, ImpactRaisesOnlyTheImpactEvent) {
    Ref<Entity> entity = Make("t", 3);
    Watch(entity);
    // The fixture watches all the events, so one entry in the trace shows that an impact on its
    // own neither attacks nor damages.
    Task<> struck = entity->Impact(Impact(false));
    EXPECT_TRUE(struck.IsCompletedSuccessfully());
    EXPECT_EQ(trace, (Trace{"t onImpact"}));
    EXPECT_EQ(entity->health()->amount(), 3);
}

// The debug damage takes 1 of 3 health. The debug kill then raises onAttacked with the 2 that are
// left, and no onDamaged, since a death empties health without going through a hit.
TEST_F(EntityFixture, DebugCommandsDamageAndKill) {
    Ref<Entity> entity = Make("t", 3);
    Watch(entity);
    entity->DebugDamage();
    EXPECT_EQ(entity->health()->amount(), 2);
    entity->DebugDie();
    EXPECT_TRUE(entity->isDead);
    EXPECT_EQ(trace, (Trace{"t onAttacked 1", "t onDamaged 1", "t onAttacked 2", "t onPreDie", "t onDie",
                            "t onPostDie"}));
}

} // namespace
} // namespace EntityTests
