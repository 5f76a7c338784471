// Dealing damage: the effect base's DealDamage (the damage stat, the dealer,
// block, the flavour, the dealt-damage report, several targets at once) and
// the four damage effects.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/AbilityVariableModifier.h"
#include "game/battle/ability/AttackRecord.h"
#include "game/battle/ability/DamageAdjacentTilesEffect.h"
#include "game/battle/ability/DamageByDistanceEffect.h"
#include "game/battle/ability/DamageByHealthPercentEffect.h"
#include "game/battle/ability/DamageEffect.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/beast/TileAdjacencyMatrix.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "support/battle/TileBuilder.h"
#include "AbilityFixture.h"

namespace AbilityTests {
namespace {

// Target() gives this layer to MakeTarget. The report test also builds a plain target without it,
// and an impact on that one raises no dealt-damage report.
constexpr int32_t kBreakableLayer = 17;

// Counts how often the damage variable is calculated.
class CountingModifier : public DM::AbilityVariableModifier {
public:
    int32_t damageCalculations = 0;
    // The value is left as it is, so the counter can sit beside an effect without changing the
    // damage it deals. Calculations of other variables are ignored.
    void ApplyModifier(const Engine::String& id, int32_t&) override {
        if (id == Engine::String("damage")) ++damageCalculations;
    }
};

// Shared set-up for the damage tests. Attacks and dealt-damage reports go into the one trace in
// the order they happen, so a test can check how they interleave. The records themselves are kept
// in attacks and damages for closer checks.
class DamageTest : public AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        event = AddEvent<DM::ProjectileImpactEvent>();
        shot = MakeShot();
        // The report names the projectile only by comparing it with shot; a different one would
        // show as "?". It also notes whether an impact came along, which tells an area spawn from
        // a direct hit.
        ability->onDealtDamage->Add(DM::PlayerAbility::DealtDamageEvent::SyncHandler::Bind(
            this, [this](Ref<DM::Projectile> projectile, std::shared_ptr<ImpactRecord> impact) {
                trace->push_back(std::string("dealt by ") + (projectile == shot ? "shot" : "?") +
                                 (impact ? " with impact" : " without impact"));
            }));
    }
    template <class E>
    Ref<E> AddEffect() {
        // Effects share the game object of the impact event. Each test that calls Ready() does so
        // after adding its effects and modifiers, so they are in place when the ability is
        // initialised.
        return event->gameObject()->AddComponent<E>();
    }
    void Ready() { ability->Initialize(avatar, false); }
    // A target on the breakable layer (an impact on it can do damage) whose hits are traced.
    Ref<Entity> Target(const char* name, int32_t health, int32_t block = 0) {
        Ref<Entity> target = MakeTarget(name, health, block, kBreakableLayer);
        Watch(target);
        return target;
    }
    // The attack handler writes its trace line and stores the record before it waits on anything.
    // A held attack is therefore already visible in the trace while its task is still pending.
    void Watch(const Ref<Entity>& target) {
        std::string name = target->name().str();
        target->onAttacked->Add(Entity::AttackEvent::AsyncHandler::Bind(
            target.get(), [this, name](std::shared_ptr<DM::AttackRecord> record) -> Task<> {
                trace->push_back(name + " attacked " + std::to_string(record->damage->amount()));
                attacks.push_back(record);
                // Each attack uses up one gate from the front, whichever target it hits. Once the
                // list is empty, attacks complete at once, so a test holds only as many hits as it
                // supplies gates.
                if (!gates.empty()) {
                    auto gate = gates.front();
                    gates.erase(gates.begin());
                    return gate->task();
                }
                return Engine::CompletedTask();
            }));
        target->onDamaged->Add(Entity::DamageEvent::SyncHandler::Bind(
            target.get(), [this](std::shared_ptr<DM::DamageRecord> record) { damages.push_back(record); }));
    }
    // The argument type of the modifier's constructor matters: 0.5f raises the damage by half,
    // while int32_t{1} adds a flat 1. Keep the explicit int32_t in the callers.
    void AddDamageStat(std::shared_ptr<DM::PlayerStatModifier> modifier) { avatar->damage()->AddModifier(modifier); }

    Ref<DM::ProjectileImpactEvent> event;
    Ref<DM::Projectile> shot;
    std::vector<std::shared_ptr<DM::AttackRecord>> attacks;
    std::vector<std::shared_ptr<DM::DamageRecord>> damages;
    std::vector<std::shared_ptr<Engine::TaskCompletionSource<>>> gates;
};

// The stat turns 3 into 3 * 1.5 = 4.5, cut to 4. The block of 1 takes one off, so health falls by
// 3, from 10 to 7. The attack record still carries the 4 from before block.
TEST_F(DamageTest, DealDamageRaisesByTheStatDealsAsTheShotAndReportsThatAmount) {
    Ref<RecordingEffect> effect = AddEffect<RecordingEffect>();
    Ready();
    AddDamageStat(std::make_shared<DM::PlayerStatModifier>(0.5f));
    Ref<Entity> target = Target("T", 10, 1);
    auto impact = MakeImpact(shot, {target});

    Task<> dealt = effect->DealDamage(3, shot, impact, target, 7);

    ASSERT_TRUE(dealt.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"T attacked 4", "dealt by shot with impact"}));
    // The attacker on the record is the shot's own entity, although the stat that raised the
    // damage belongs to the avatar.
    EXPECT_EQ(attacks[0]->attacker, Ref<DM::IDamageDealer>(shot->entity));
    ASSERT_EQ(damages.size(), 1u);
    EXPECT_EQ(damages[0]->blocked, 1) << "block is never ignored";
    EXPECT_EQ(damages[0]->damageFlavor, 7);
    EXPECT_EQ(target->health()->amount(), 7);
}

TEST_F(DamageTest, DealtDamageIsReportedOnlyWhenSomethingCouldBeHurt) {
    Ref<RecordingEffect> effect = AddEffect<RecordingEffect>();
    Ready();
    Ref<Entity> beastPart = Target("Part", 10);
    Ref<Entity> plain = MakeTarget("Plain", 10);
    struct Case {
        const char* name;
        int32_t amount;
        Ref<Entity> target;
        bool withImpact;
        bool reported;
    };
    // Without an impact the layer of the target does not matter. With one, the target has to be on
    // the breakable layer, and an amount of 0 is not reported even then.
    const std::vector<Case> cases = {
        {"no impact", 1, plain, false, true},
        {"an impact on a beast part", 1, beastPart, true, true},
        {"an impact that can do no damage", 1, plain, true, false},
        {"nothing dealt", 0, beastPart, true, false},
    };
    // The cases share one effect and their targets, so the trace is cleared each time to keep an
    // earlier report out of the count. The part has 10 health and loses 1 at most per case.
    for (const Case& c : cases) {
        trace->clear();
        auto impact = c.withImpact ? MakeImpact(shot, {c.target}) : nullptr;
        ASSERT_TRUE(effect->DealDamage(c.amount, shot, impact, c.target, 0).IsCompletedSuccessfully()) << c.name;
        // rfind with position 0 tests for a prefix. Only report lines are counted, because a
        // watched target also writes an "attacked" line.
        EXPECT_EQ(
            std::count_if(trace->begin(), trace->end(), [](const std::string& s) { return s.rfind("dealt", 0) == 0; }),
            c.reported ? 1 : 0)
            << c.name;
    }
    // Blocked or invulnerable, the amount still counts as dealt.
    Ref<Entity> shielded = Target("Shielded", 5, 9);
    // The hit of 2 is stopped twice over, by a block of 9 and by invulnerability. Health stays at
    // 5, yet the attack and the report both happen.
    shielded->isInvulnerable = true;
    trace->clear();
    ASSERT_TRUE(effect->DealDamage(2, shot, nullptr, shielded, 0).IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"Shielded attacked 2", "dealt by shot without impact"}));
    EXPECT_EQ(shielded->health()->amount(), 5);
}

// A missing projectile shows up as a faulted task, not as an exception thrown from the call. It
// fails before the target is attacked, which is why the trace stays empty.
TEST_F(DamageTest, DealDamageNeedsAProjectile) {
    Ref<RecordingEffect> effect = AddEffect<RecordingEffect>();
    Ready();
    Ref<Entity> target = Target("T", 3);
    Task<> dealt = effect->DealDamage(1, nullptr, nullptr, target, 0);
    EXPECT_TRUE(dealt.IsFaulted());
    EXPECT_TRUE(trace->empty());
}

TEST_F(DamageTest, SeveralTargetsAreStartedTogetherAndJoined) {
    Ref<RecordingEffect> effect = AddEffect<RecordingEffect>();
    Ready();
    Ref<Entity> a = Target("A", 5);
    Ref<Entity> b = Target("B", 5);
    gates = {std::make_shared<Engine::TaskCompletionSource<>>(), std::make_shared<Engine::TaskCompletionSource<>>()};
    // Watch() erases each gate as an attack takes it, so a copy is needed to complete them later.
    // held[0] belongs to A and held[1] to B, following the order of the target list.
    auto held = gates;
    Engine::List<Ref<Entity>> targets;
    targets.Add(a);
    targets.Add(b);

    Task<> dealt = effect->DealDamage(2, shot, nullptr, targets, 0);

    // Both attacks have begun while neither has finished. No report appears yet, since each
    // target's report waits for its own hit to end.
    EXPECT_EQ(*trace, (Trace{"A attacked 2", "B attacked 2"}));
    EXPECT_FALSE(dealt.IsCompleted());
    // B is released first to show that its report does not wait for A. The joined task stays open
    // until the slower hit is done as well.
    held[1]->SetResult();
    EXPECT_EQ(trace->back(), "dealt by shot without impact");
    EXPECT_FALSE(dealt.IsCompleted());
    held[0]->SetResult();
    EXPECT_TRUE(dealt.IsCompletedSuccessfully());
    EXPECT_EQ(a->health()->amount(), 3);
    EXPECT_EQ(b->health()->amount(), 3);
}

TEST_F(DamageTest, ADamageEffectResolvesOnceAndTheStatAppliesTwiceToDamageVariables) {
    Ref<DM::DamageEffect> effect = AddEffect<DM::DamageEffect>();
    effect->damageFlavor(3);
    // The counter has to be on the ability's object before Ready(), like the effects, for its
    // count to cover the impact below.
    Ref<CountingModifier> counter = ability->gameObject()->AddComponent<CountingModifier>();
    Ready();
    AddDamageStat(std::make_shared<DM::PlayerStatModifier>(int32_t{1}));
    Ref<Entity> a = Target("A", 9);
    Ref<Entity> b = Target("B", 9);
    Ref<Entity> c = Target("C", 9);
    // Three targets separate one calculation per impact from one per target: the counter must read
    // 1 while each target is still attacked for 4, that is 2 + 1 + 1.
    auto impact = MakeImpact(shot, {a, b, c});

    Task<> hit = effect->OnProjectileImpact(shot, impact, nullptr);

    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    // The variable (2) gains the flat +1 once when calculated and once more when dealt.
    EXPECT_EQ(*trace, (Trace{"A attacked 4", "dealt by shot with impact", "B attacked 4", "dealt by shot with impact",
                             "C attacked 4", "dealt by shot with impact"}));
    EXPECT_EQ(counter->damageCalculations, 1);
    for (const auto& record : damages) EXPECT_EQ(record->damageFlavor, 3);
}

TEST_F(DamageTest, EveryHandlerOfADamageEffectDamagesItsTargets) {
    Ref<DM::DamageEffect> effect = AddEffect<DM::DamageEffect>();
    // A fixed damage of 1 with no stat modifier keeps the amounts plain. The three handlers hit
    // the same target in turn, and its 9 health outlasts all three hits.
    effect->damage = std::make_shared<DM::VariableReference>(1);
    Ready();
    Ref<Entity> target = Target("T", 9);
    auto impact = MakeImpact(shot, {target});
    Ref<DM::AreaOfEffect> area = GameObject::New<DM::AreaOfEffect>("Area")->GetComponent<DM::AreaOfEffect>();
    // An area spawn takes its targets from the area's own entities, as there is no impact to read
    // them from. Without this line the third call would have nothing to hit.
    area->entities()->Add(target);

    ASSERT_TRUE(effect->OnProjectilePierce(shot, impact, nullptr).IsCompletedSuccessfully());
    ASSERT_TRUE(effect->OnProjectileAoeOverlap(shot, impact).IsCompletedSuccessfully());
    ASSERT_TRUE(effect->OnProjectileAoeSpawn(shot, area).IsCompletedSuccessfully());

    EXPECT_EQ(*trace, (Trace{"T attacked 1", "dealt by shot with impact", "T attacked 1", "dealt by shot with impact",
                             "T attacked 1", "dealt by shot without impact"}));
    EXPECT_EQ(attacks.back()->impact, nullptr) << "an area spawn passes no impact";
}

// With no targets the effect completes at once. It raises no report either, as reports come from
// single hits and not from the impact as a whole.
TEST_F(DamageTest, AnEmptyTargetListDealsNothing) {
    Ref<DM::DamageEffect> effect = AddEffect<DM::DamageEffect>();
    Ready();
    Task<> hit = effect->OnProjectileImpact(shot, MakeImpact(shot, {}), nullptr);
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_TRUE(trace->empty());
}

TEST_F(DamageTest, DistanceDamageIsTheStepsDividedTowardZero) {
    Ref<DM::DamageByDistanceEffect> effect = AddEffect<DM::DamageByDistanceEffect>();
    Ready();
    struct Case {
        int32_t steps, perDamage, expected;
    };
    // The negative cases tell truncation from flooring: -7 / 3 gives -2 where flooring would give
    // -3, and 7 / -2 gives -3 where flooring would give -4. With 2 / 3 the result is 0.
    for (const Case& c : std::vector<Case>{{7, 3, 2}, {2, 3, 0}, {9, 3, 3}, {-7, 3, -2}, {7, -2, -3}}) {
        shot->stepsMoved = c.steps;
        effect->stepsPerDamage = std::make_shared<DM::VariableReference>(c.perDamage);
        EXPECT_EQ(effect->CalcDamage(shot), c.expected) << c.steps << " / " << c.perDamage;
    }
    // The loop leaves the divisor at -2, so it is set back to 3 for the hit below. There 2 steps
    // give 2 / 3 = 0, and the flat bonus makes it 1.
    effect->stepsPerDamage = std::make_shared<DM::VariableReference>(3);

    // A base of 0 still goes through the stat, whose flat bonus can lift it.
    AddDamageStat(std::make_shared<DM::PlayerStatModifier>(int32_t{1}));
    Ref<Entity> target = Target("T", 9);
    shot->stepsMoved = 2;
    ASSERT_TRUE(effect->OnProjectileImpact(shot, MakeImpact(shot, {target}), nullptr).IsCompletedSuccessfully());
    EXPECT_EQ(trace->front(), "T attacked 1");

    // A divisor of 0 is reported through the task as well. The assertion on IsFaulted comes first
    // because the exception can only be taken from a task that holds one.
    effect->stepsPerDamage = std::make_shared<DM::VariableReference>(0);
    Task<> byZero = effect->OnProjectileImpact(shot, MakeImpact(shot, {target}), nullptr);
    ASSERT_TRUE(byZero.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(byZero.Exception()), Engine::DivideByZeroException);
}

// The effect runs with its default share, which the amounts show to be one half. T loses 5 of 10,
// then 2 of the remaining 5 (2.5 floored), and O loses 3 of 7 (3.5 floored).
TEST_F(DamageTest, HealthShareTargetsOneAfterAnotherOnTheHealthLeft) {
    Ref<DM::DamageByHealthPercentEffect> effect = AddEffect<DM::DamageByHealthPercentEffect>();
    Ready();
    Ref<Entity> target = Target("T", 10);
    Ref<Entity> other = Target("O", 7);
    // A single gate holds only the first hit; the later ones run straight through. The same target
    // is listed twice so that the second share must be read after the first loss, or it would be 5
    // again.
    gates = {std::make_shared<Engine::TaskCompletionSource<>>()};
    auto first = gates[0];
    auto impact = MakeImpact(shot, {target, target, other});

    Task<> hit = effect->OnProjectileImpact(shot, impact, nullptr);
    EXPECT_EQ(*trace, (Trace{"T attacked 5"})) << "the next target waits for the first";
    first->SetResult();

    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(*trace, (Trace{"T attacked 5", "dealt by shot with impact", "T attacked 2", "dealt by shot with impact",
                             "O attacked 3", "dealt by shot with impact"}));

    // Floored from the single-precision product.
    effect->percent = 0.3f;
    Ref<Entity> ten = Target("Ten", 10);
    // Clearing the trace makes front() the line of this hit. A share of 0.3 of 10 health gives 3.
    trace->clear();
    ASSERT_TRUE(effect->OnProjectilePierce(shot, MakeImpact(shot, {ten}), nullptr).IsCompletedSuccessfully());
    EXPECT_EQ(trace->front(), "Ten attacked 3");
}

// Adds a beast with four tiles in a row, each with 5 health and watched, and an effect that deals
// 1. No adjacency is set here, so each test adds the links it needs.
class AdjacentTilesTest : public DamageTest {
protected:
    void SetUp() override {
        DamageTest::SetUp();
        fight = MakeFight();
        Ref<GameObject> root = GameObject::New<DM::TileAdjacencyMatrix, DM::Battle::Beast>("Beast");
        matrix = root->GetComponent<DM::TileAdjacencyMatrix>();
        fight->beast(root->GetComponent<DM::Battle::Beast>());
        // Squares of radius 50 stand 100 apart. The shape gets its sides and radius before
        // BuildTile runs, and the entity is read back only afterwards, since nothing here adds one
        // explicitly.
        for (int i = 0; i < 4; ++i) {
            Ref<GameObject> go = Testing::NewChild(root, "T" + std::to_string(i));
            go->transform()->position(Vector3(100.0f * static_cast<float>(i), 0.0f, 0.0f));
            auto shape = go->AddComponent<DM::TileShape_Polygon>();
            shape->sides = 4;
            shape->radius = 50.0f;
            tiles.push_back(Testing::BuildTile(go));
            Ref<Entity> entity = go->GetComponent<Entity>();
            Engine::Discard(entity->health()->SetMax(5, DM::ResourceMaxBehaviour::SetToMax));
            Watch(entity);
        }
        effect = AddEffect<DM::DamageAdjacentTilesEffect>();
        effect->damage = std::make_shared<DM::VariableReference>(1);
        Ready();
    }
    Ref<Entity> EntityOf(int i) { return tiles[static_cast<std::size_t>(i)]->GetComponent<Entity>(); }

    Ref<DM::FightManager> fight;
    Ref<DM::TileAdjacencyMatrix> matrix;
    std::vector<Ref<DM::Tile>> tiles;
    Ref<DM::DamageAdjacentTilesEffect> effect;
};

// The tiles reached are T1, T0, T2 and T3. T0 is both hit and a neighbour but is attacked once,
// and T2 drops out because it is dead, leaving T1, T0 and T3.
TEST_F(AdjacentTilesTest, HitTilesAndTheirNeighboursOnceEachInFirstAddedOrderWithAPauseAfterEach) {
    ASSERT_TRUE(matrix->AddAdjacency(tiles[1], tiles[0]));
    ASSERT_TRUE(matrix->AddAdjacency(tiles[1], tiles[2]));
    ASSERT_TRUE(matrix->AddAdjacency(tiles[0], tiles[3]));
    EntityOf(2)->isDead = true;  // dead: skipped, no pause
    // Hit: T1, the avatar (no tile) and T0, which is also T1's neighbour.
    auto impact = MakeImpact(shot, {EntityOf(1), avatar->entity(), EntityOf(0)});

    Task<> hit = effect->OnProjectileImpact(shot, impact, nullptr);

    EXPECT_EQ(attacks.size(), 1u);
    EXPECT_EQ(trace->front(), "T1 attacked 1");
    // The second attack must come on exactly the sixth frame: nothing after five, one more after
    // six. This fixes the length of one pause.
    Step(5);
    EXPECT_EQ(attacks.size(), 1u) << "the pause is 0.1 s of engine time";
    Step(1);
    EXPECT_EQ(attacks.size(), 2u);
    // The six frames already stepped are added to the rest. Three pauses of six frames give 18;
    // without the pause after the last tile it would be 12.
    const int frames = 6 + StepUntil([&] { return hit.IsCompleted(); });
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(frames, 18) << "three damaged tiles, three pauses, the last one included";
    // Only the attack lines are kept, so the order check does not depend on the dealt-damage
    // reports between them.
    std::vector<std::string> attacked;
    for (const auto& line : *trace)
        if (line.find("attacked") != std::string::npos) attacked.push_back(line);
    EXPECT_EQ(attacked, (std::vector<std::string>{"T1 attacked 1", "T0 attacked 1", "T3 attacked 1"}));
}

// The avatar's entity has no tile, so nothing is collected and the task completes without a single
// frame being stepped. With the beast taken away, even a real tile hit faults, and it does so
// before any attack.
TEST_F(AdjacentTilesTest, NoHitTileDealsNothingButABeastIsNeeded) {
    Task<> none = effect->OnProjectilePierce(shot, MakeImpact(shot, {avatar->entity()}), nullptr);
    EXPECT_TRUE(none.IsCompletedSuccessfully());
    EXPECT_TRUE(attacks.empty());

    fight->beast(Ref<DM::Battle::Beast>());
    Task<> noBeast = effect->OnProjectileImpact(shot, MakeImpact(shot, {EntityOf(0)}), nullptr);
    EXPECT_TRUE(noBeast.IsFaulted());
    EXPECT_TRUE(attacks.empty());
}

} // namespace
} // namespace AbilityTests
