// The item and counter effects of an ability: the essence applied within the
// bounce limit, tile modifiers placed through hits (redirects, dead parts,
// kinds already present), the ability's counters, and the debug log.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ApplyEssenceEffect.h"
#include "game/battle/ability/ApplyPlayerStatusEffect.h"
#include "game/battle/ability/ApplyTileModifierEffect.h"
#include "game/battle/ability/DebugLogEffect.h"
#include "game/battle/ability/ModifyAbilityCounterEffect.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/ability/RedirectEntity.h"
#include "game/battle/avatar/Essence.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/TileModifier.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/TileShape_Polygon.h"
#include "game/battle/ability/AbilityFixture.h"
#include "support/LogCapture.h"
#include "support/battle/BeastBuilder.h"

namespace AbilityTests {
namespace {

using DM::BeastBreakable;

// Counts the impacts it was applied to.
class CountingEssence : public DM::Essence {
public:
    int32_t applied = 0;
    // Counts on the call itself and hands back a finished task, so tests can check Ok() and
    // applied straight away without stepping frames.
    Task<> OnAoeOverlap(std::shared_ptr<EntityList>) override {
        ++applied;
        return Engine::CompletedTask();
    }
};

// Empty, but a type of its own: modifiers are looked up by type, so a mark can come from nothing
// but the effect under test.
class MarkModifier : public DM::TileModifier {};

class ItemEffectTest : public AbilityTest {
public:
    // The base comes first, since AddEvent and MakeShot work on what it prepares, and event must
    // exist before AddEffect puts a component on its object.
    void SetUp() override {
        AbilityTest::SetUp();
        event = AddEvent<DM::ProjectileImpactEvent>();
        shot = MakeShot();
    }
    // Puts the effect on the event's own object, then initialises the ability, in that order so
    // that the effect is present when the ability starts up.
    template <class E>
    Ref<E> AddEffect() {
        Ref<E> effect = event->gameObject()->AddComponent<E>();
        ability->Initialize(avatar, false);
        return effect;
    }
    std::shared_ptr<MovePath> Bounced(int32_t bounces) {
        auto path = std::make_shared<MovePath>(Vector2(0, 0), Vector2(1, 0));
        path->bounceCount(bounces);
        return path;
    }
    // Does not step: a task still waiting counts as a failure here, so it suits effects that
    // finish within the call.
    template <class T>
    static bool Ok(const Task<T>& task) {
        return task.IsCompleted() && !task.IsFaulted();
    }

    Ref<DM::ProjectileImpactEvent> event;
    Ref<DM::Projectile> shot;
};

// ---------------------------------------------------------------------------
// Essence

TEST_F(ItemEffectTest, TheEssenceAppliesWhileTheBounceCountIsWithinTheActivationsStat) {
    Ref<DM::ApplyEssenceEffect> effect = AddEffect<DM::ApplyEssenceEffect>();
    EXPECT_TRUE(Ok(effect->OnProjectileImpact(shot, MakeImpact(shot, {}), Bounced(0))));  // none equipped

    Ref<CountingEssence> essence = GameObject::New<CountingEssence>("Essence")->GetComponent<CountingEssence>();
    avatar->SetEssence(essence);
    struct Case {
        int32_t bounces;
        int32_t extraActivations;
        bool applies;
    };
    // The rows fit a limit of 1 plus the bonus, inclusive: with no bonus 1 bounce passes and 2
    // fail, while with +1 it is 2 that pass and 3 that fail.
    for (const Case& c : std::vector<Case>{{0, 0, true}, {1, 0, true}, {2, 0, false}, {2, 1, true}, {3, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.bounces << " bounces, +" << c.extraActivations);
        auto bonus = std::make_shared<DM::PlayerStatModifier>(c.extraActivations);
        avatar->essenceActivations()->AddModifier(bonus);
        const int32_t before = essence->applied;
        EXPECT_TRUE(Ok(effect->OnProjectilePierce(shot, MakeImpact(shot, {}), Bounced(c.bounces))));
        EXPECT_EQ(essence->applied - before, c.applies ? 1 : 0);
        // Without this the bonuses would add up, and the last row would run with +2 in place of +1
        // and let 3 bounces through.
        avatar->essenceActivations()->RemoveModifier(bonus);
    }
}

// ---------------------------------------------------------------------------
// Tile modifiers through hits

class ApplyTileModifierTest : public ItemEffectTest {
public:
    void SetUp() override {
        ItemEffectTest::SetUp();
        beast = std::make_unique<Testing::BeastBuilder>();
        prefab = GameObject::NewAsset("Mark");
        bone = beast->Bone("Spine");
        first = beast->AddTile<BeastBreakable>(bone, "First", 3);
        second = beast->AddTile<BeastBreakable>(bone, "Second", 3);
        dead = beast->AddTile<BeastBreakable>(bone, "Dead", 3);
        // Called once the three ordinary tiles are in; the mirror is put together by hand
        // afterwards.
        beast->Setup();
        Ref<GameObject> go = Testing::NewChild(bone, "Mirror");
        go->transform()->position(Vector3(0.0f, 300.0f, 0.0f));
        Ref<DM::RedirectEntity> redirect = go->AddComponent<DM::RedirectEntity>();
        // Set before the breakable part is added and before the Step below runs its Start, so the
        // part finds its target when it subscribes.
        redirect->targetEntity = second->entity();
        auto shape = go->AddComponent<DM::TileShape_Polygon>();
        shape->sides = 4;
        shape->radius = 50.0f;
        Testing::BuildTile(go);
        mirror = go->AddComponent<BeastBreakable>();
        Step();
        Finish(dead->entity()->Die({}, false, false, true, nullptr));

        effect = AddEffect<DM::ApplyTileModifierEffect>();
        effect->tileModifierPrefab(prefab->AddComponent<MarkModifier>());
    }
    // Steps frames with a bound of 100, so a task that hangs fails the check instead of stalling
    // the run.
    template <class T>
    void Finish(const Task<T>& task) {
        StepUntil([&] { return task.IsCompleted(); }, 100);
        ASSERT_TRUE(Ok(task));
    }
    // At most 1, since a part holds one modifier per type; copies beyond that show up in the
    // object count instead.
    static int Marks(const Ref<BeastBreakable>& part) {
        return part->HasTileModifier(std::type_index(typeid(MarkModifier))) ? 1 : 0;
    }

    void TearDown() override {
        beast.reset();
        ItemEffectTest::TearDown();
    }

    std::unique_ptr<Testing::BeastBuilder> beast;
    Ref<GameObject> bone;
    Ref<BeastBreakable> first, second, dead, mirror;
    // Owns the asset that the effect's prefab refers to, so it has to live as long as the effect
    // is used.
    std::shared_ptr<GameObject> prefab;
    Ref<DM::ApplyTileModifierEffect> effect;
};

TEST_F(ApplyTileModifierTest, EachLivingPartOnceThroughRedirectsAndNeverTheAvatar) {
    Ref<DM::TileModifier> placed;
    auto impact = MakeImpact(shot, {first->entity(), dead->entity(), avatar->entity(), mirror->entity()});
    // Names first a second time; the total of marks below would rise if the repeat placed another.
    impact->AddEntity(first->entity());
    Finish(effect->OnProjectileImpact(shot, impact, Bounced(0)));

    EXPECT_EQ(Marks(first), 1);
    EXPECT_EQ(Marks(dead), 0);
    EXPECT_EQ(Marks(second), 1);  // the mirror's target
    ASSERT_TRUE(first->tileModifiers.TryGetValue(std::type_index(typeid(MarkModifier)), placed));
    EXPECT_EQ(placed->beastPart, first);
    EXPECT_EQ(placed->transform()->parent(), first->transform());
    // first, second and the mirror make 3; the prefab's own MarkModifier is an asset and is not
    // counted.
    EXPECT_EQ(static_cast<int>(Engine::Object::FindObjectsOfType<MarkModifier>().size()), 3);  // + the mirror's copy
}

TEST_F(ApplyTileModifierTest, DealtDamageWithoutAnImpactNamesNothing) {
    // A null impact has no entities to read, yet the task must end without fault; the dagger call
    // below names its entity itself, which gives the one mark.
    Finish(effect->OnDealtDamage(shot, nullptr));
    Finish(effect->OnDaggerAttach(first->entity()));
    EXPECT_EQ(Marks(first), 1);
    EXPECT_EQ(Marks(second), 0);
}

// ---------------------------------------------------------------------------
// Counters, statuses and the log

TEST_F(ItemEffectTest, ACounterChangesPerEventAndReturnsToItsStartWhenTheAbilityEnds) {
    ability->abilityData->counters.clear();
    auto counter = std::make_shared<DM::AbilityCounter>();
    counter->id = "hits";
    counter->startValue = 0;
    counter->Reset();
    ability->abilityData->counters.push_back(counter);
    Ref<DM::ModifyAbilityCounterEffect> effect = AddEffect<DM::ModifyAbilityCounterEffect>();
    effect->counter()->id = "hits";
    effect->operation(DM::ModifyOp::Add);

    EXPECT_TRUE(Ok(effect->OnProjectileImpact(shot, MakeImpact(shot, {}), Bounced(0))));
    EXPECT_TRUE(Ok(effect->OnProjectileImpact(shot, MakeImpact(shot, {}), Bounced(1))));
    EXPECT_EQ(counter->value(), 2);

    // An operation outside the handled ones faults before the counter is touched, so it stays at
    // 2.
    effect->operation(static_cast<DM::ModifyOp>(7));
    EXPECT_TRUE(effect->Execute().IsFaulted());
    EXPECT_EQ(counter->value(), 2);
    effect->counter()->id = "misses";
    EXPECT_TRUE(effect->Execute().IsFaulted());

    ability->OnAvatarAbilityEnd(ability);
    EXPECT_EQ(counter->value(), 0);
}

TEST_F(ItemEffectTest, TheDebugLogFormatsItsNumberUnlessTheReferenceHasNoId) {
    Ref<DM::DebugLogEffect> effect = AddEffect<DM::DebugLogEffect>();
    using Mode = DM::VariableReference::Mode;
    struct Case {
        Mode mode;
        const char* id;
        int32_t value;
        const char* text;
        const char* logged;  // null: the effect faults
    };
    // A value of 4 fills {0} as hit 4, and the variable damage resolves to 2. The last text asks
    // for {1} with just one number to give, so formatting faults.
    const std::vector<Case> cases{
        {Mode::Value, "", 4, "hit {0}", "hit 4"},
        {Mode::Variable, "", 0, "raw {0}", "raw {0}"},
        {Mode::Counter, "", 0, "raw {0}", "raw {0}"},
        {Mode::Variable, "damage", 0, "damage {0}", "damage 2"},
        {Mode::Value, "", 4, "two {0} {1}", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto reference = std::make_shared<DM::VariableReference>(c.mode);
        reference->id = c.id;
        reference->value = c.value;
        effect->reference(reference);
        effect->text(c.text);
        // Made anew in each round, before Execute, so it holds the messages of this row alone.
        Testing::LogCapture log;
        Task<> logged = effect->Execute();
        if (c.logged) {
            EXPECT_TRUE(Ok(logged));
            EXPECT_EQ(log.Conditions(), std::vector<std::string>{c.logged});
        } else {
            EXPECT_TRUE(logged.IsFaulted());
            // The text is formatted before it is logged, so a fault leaves no half-made message.
            EXPECT_TRUE(log.empty());
        }
    }
}

// A status that notes its amount.
class MarkStatus : public DM::StatusEffect {
public:
    // No listeners: the status does nothing but carry the amount read back at the end of the test.
    void StartListeners() override {}
    void StopListeners() override {}
};

TEST_F(ItemEffectTest, AStatusIsGivenToTheAbilitysAvatarWithItsResolvedAmount) {
    Ref<DM::ApplyPlayerStatusEffect> effect = AddEffect<DM::ApplyPlayerStatusEffect>();
    EXPECT_TRUE(effect->Execute().IsFaulted());  // no prefab
    std::shared_ptr<GameObject> prefab = GameObject::NewAsset("Mark");
    effect->statusEffectPrefab = prefab->AddComponent<MarkStatus>();
    EXPECT_TRUE(effect->Execute().IsFaulted());  // no amount
    // The name plain resolves through the ability's variables to 7, the amount checked below.
    effect->amount = std::make_shared<DM::VariableReference>(Engine::String("plain"));
    EXPECT_TRUE(Ok(effect->OnAbilityStart()));
    // A count of 1 also shows that the two faulted calls before left no status on the avatar.
    ASSERT_EQ(avatar->statusEffects.Count(), 1);
    EXPECT_EQ(avatar->statusEffects[0]->value()->amount(), 7);
}

} // namespace
} // namespace AbilityTests
