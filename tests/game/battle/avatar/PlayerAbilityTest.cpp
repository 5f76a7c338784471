// PlayerAbility: spawning (counts, spread, delays), releasing projectiles at
// unready, the variable calculation hooked on the data asset, and the
// dealt-damage relay.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "game/battle/ability/AbilityVariableModifier.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/SpellbookAbility.h"
#include "game/battle/ability/SwordShieldAbility.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/data/VariableReference.h"
#include "support/LogCapture.h"
#include "AvatarFixture.h"

namespace AvatarTests {
namespace {

using DM::ProjectileAngleShape;
using DM::ProjectileRepeatMode;
using DM::SwordShieldAbility;

class PlayerAbilityTest : public AvatarTest {
protected:
    // Gives an initialised ability whose projectile settings the tests go on to change. That works
    // because the settings are read when the ability is readied, not when it is initialised.
    Ref<SwordShieldAbility> ProjectileAbility(const Ref<Avatar>& avatar) {
        Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(MakeData({}), AbilityMovementType::Projectile);
        ability->projectileData->projectilePrefab = MakeProjectilePrefab();
        ability->Initialize(avatar, false);
        return ability;
    }
};

// Each case readies a fresh ability and expects one projectile per entry in its list of angles, in
// spawn order. A cone is centred on the aim: three copies 15 apart start at -15, two at -7.5. A
// circle divides 360 by the count, so four copies are 90 apart.
TEST_F(PlayerAbilityTest, SpawnCountsAndSpreadFollowTheSettings) {
    struct Case {
        const char* name;
        ProjectileRepeatMode mode;
        int32_t repeatCount;
        int32_t chargePerRepeat;
        ProjectileAngleShape shape;
        std::vector<float> angles;  // one per copy; empty: nothing spawns
        // Cases that leave this out have 7 charge. At 3 a copy, 7 pays for two, with the rest
        // dropped, and 2 pays for none. A price of 0 gives no copies rather than a division by
        // zero.
        int32_t charge = 7;
    };
    // A mode outside the known ones falls back to a single projectile. Its case sets a repeat
    // count of 5 to show that the count is then ignored.
    const auto other = static_cast<ProjectileRepeatMode>(9);
    const std::vector<Case> cases = {
        {"one, straight", ProjectileRepeatMode::None, 0, 0, ProjectileAngleShape::Straight, {0}},
        {"a cone of three", ProjectileRepeatMode::Fixed, 3, 0, ProjectileAngleShape::Cone, {-15, 0, 15}},
        {"a cone of one flies straight", ProjectileRepeatMode::Fixed, 1, 0, ProjectileAngleShape::Cone, {0}},
        {"a cone of two", ProjectileRepeatMode::Fixed, 2, 0, ProjectileAngleShape::Cone, {-7.5f, 7.5f}},
        {"a circle of four", ProjectileRepeatMode::Fixed, 4, 0, ProjectileAngleShape::Circle, {0, 90, 180, 270}},
        {"a circle of one", ProjectileRepeatMode::Fixed, 1, 0, ProjectileAngleShape::Circle, {0}},
        {"an unknown shape is straight", ProjectileRepeatMode::Fixed, 2, 0, static_cast<ProjectileAngleShape>(5),
         {0, 0}},
        {"one per action", ProjectileRepeatMode::Actions, 0, 0, ProjectileAngleShape::Straight, {0, 0}},
        {"one per weapon resource (actions)", ProjectileRepeatMode::WeaponResource, 0, 0,
         ProjectileAngleShape::Straight, {0, 0}},
        {"7 charge at 3 a copy", ProjectileRepeatMode::Charge, 0, 3, ProjectileAngleShape::Straight, {0, 0}},
        {"2 charge at 3 a copy", ProjectileRepeatMode::Charge, 0, 3, ProjectileAngleShape::Straight, {}, 2},
        {"charge at 0 a copy", ProjectileRepeatMode::Charge, 0, 0, ProjectileAngleShape::Straight, {}},
        {"a fixed count of 0", ProjectileRepeatMode::Fixed, 0, 0, ProjectileAngleShape::Cone, {}},
        {"a negative fixed count", ProjectileRepeatMode::Fixed, -2, 0, ProjectileAngleShape::Cone, {}},
        {"an unknown mode is one", other, 5, 0, ProjectileAngleShape::Straight, {0}},
    };
    for (const Case& c : cases) {
        Ref<Avatar> avatar = JoinedAvatar();
        // The z of 5 is there on purpose: the projectiles take the avatar's x and y but must end
        // up at z 0.
        avatar->transform()->position(Vector3(10.0f, 20.0f, 5.0f));
        // Gained before the ability is readied, because the number of copies is worked out from
        // the charge held at that moment.
        Task<bool> charged = avatar->charge()->Gain(c.charge);
        Ref<SwordShieldAbility> ability = ProjectileAbility(avatar);
        auto& settings = *ability->projectileData;
        settings.repeatMode = c.mode;
        settings.repeatCount = c.repeatCount;
        settings.chargePerRepeat = c.chargePerRepeat;
        settings.angleShape = c.shape;
        // Matters to the cone alone. The circle cases carry the same 15 and still have to come out
        // at 360 divided by the count.
        settings.angleBetweenProjectiles = 15.0f;
        settings.shootDelay = 0.1f;
        settings.delayPerRepeat = 0.25f;
        settings.speedMultiplier = 0.5f;

        // Made anew in each pass, so the count below covers the warnings of this case and not
        // those before it.
        Testing::LogCapture log;
        Task<> readied = avatar->ReadyAbility(ability);
        ASSERT_TRUE(readied.IsCompletedSuccessfully()) << c.name;
        const int32_t count = static_cast<int32_t>(c.angles.size());
        // While the ability is readied, the avatar aims the ability's projectiles and nothing
        // else. The assertion also guards the indexing in the loop below.
        ASSERT_EQ(avatar->aimedProjectiles.Count(), count) << c.name;
        ASSERT_EQ(ability->projectiles().Count(), count) << c.name;
        // Readying still succeeds when there is nothing to spawn, but it leaves exactly one
        // warning behind.
        EXPECT_EQ(log.Count(Engine::LogType::Warning), count == 0 ? 1 : 0) << c.name;
        for (int32_t i = 0; i < count; ++i) {
            Ref<Projectile> shot = avatar->aimedProjectiles[i];
            EXPECT_EQ(shot, ability->projectiles()[i]) << c.name;
            EXPECT_TRUE(shot.As<ProjectileDouble>()) << c.name << ": a copy of the prefab";
            EXPECT_FLOAT_EQ(shot->shootModifications->angleOffset, c.angles[static_cast<size_t>(i)]) << c.name << " #" << i;
            // The first copy waits just the base delay and each later one 0.25 more, so copy 2 has
            // 0.1 + 0.5 = 0.6.
            EXPECT_FLOAT_EQ(shot->shootModifications->delay, 0.1f + 0.25f * static_cast<float>(i)) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(shot->speedMultiplier, 0.5f) << c.name;
            EXPECT_EQ(shot->transform()->position(), Vector3(10.0f, 20.0f, 0.0f)) << c.name << ": at the avatar, z 0";
            EXPECT_EQ(shot->onImpact->callbacks.Count(), 1) << c.name << ": registered";
        }
        // The ability was never unreadied and is a separate object from the avatar, so both are
        // removed by hand before the next case.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(avatar->gameObject()));
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(ability->gameObject()));
    }
}

// Checks the same arithmetic without spawning. Five copies in a cone 10 apart cover 40 degrees, so
// the lowest angle is -20. A circle of three uses 360 / 3 = 120 and starts at 0, whatever spacing
// is set.
TEST_F(PlayerAbilityTest, TheSpreadHelpersAgreeWithTheSpawn) {
    DM::PlayerAbilityProjectile settings;
    settings.angleBetweenProjectiles = 10.0f;
    settings.angleShape = ProjectileAngleShape::Cone;
    EXPECT_FLOAT_EQ(PlayerAbility::CalculateAngleBetween(settings, 5), 10.0f);
    EXPECT_FLOAT_EQ(PlayerAbility::CalculateMinAngle(settings, 5, 10.0f), -20.0f);
    settings.angleShape = ProjectileAngleShape::Circle;
    EXPECT_FLOAT_EQ(PlayerAbility::CalculateAngleBetween(settings, 3), 120.0f);
    EXPECT_FLOAT_EQ(PlayerAbility::CalculateMinAngle(settings, 3, 120.0f), 0.0f);
    settings.angleShape = ProjectileAngleShape::Straight;
    EXPECT_FLOAT_EQ(PlayerAbility::CalculateAngleBetween(settings, 3), 0.0f);
}

TEST_F(PlayerAbilityTest, SpawnedCopiesShareTheAbilitysAreaWhenItHasOne) {
    for (bool isAoe : {true, false}) {
        Ref<Avatar> avatar = JoinedAvatar();
        Ref<SwordShieldAbility> ability = ProjectileAbility(avatar);
        ability->projectileData->repeatMode = ProjectileRepeatMode::Fixed;
        ability->projectileData->repeatCount = 2;
        ability->projectileData->isAoe = isAoe;
        Task<> readied = avatar->ReadyAbility(ability);
        for (const Ref<Projectile>& shot : ability->projectiles()) {
            // Compares pointers, not contents: all copies have to refer to the ability's one area
            // record, so a change to it reaches each of them. Without an area the pointer stays
            // null.
            if (isAoe)
                EXPECT_EQ(shot->aoeData, ability->projectileData->aoeData) << "one shared record";
            else
                EXPECT_EQ(shot->aoeData, nullptr);
        }
        Task<> unreadied = avatar->UnreadyAbility(ability);
    }
}

// The three projectiles stand for the three states unready can meet: one fired, one still waiting
// and one already destroyed by something else. The setting decides the fate of the fired one
// alone.
TEST_F(PlayerAbilityTest, UnreadyReleasesTheProjectilesByDestroyAfterUse) {
    struct Case {
        const char* name;
        bool destroyAfterUse;
        bool firedSurvives;
    };
    for (const Case c : {Case{"destroy after use", true, false}, Case{"keep what was fired", false, true}}) {
        Ref<Avatar> avatar = JoinedAvatar();
        Ref<SwordShieldAbility> ability = ProjectileAbility(avatar);
        ability->projectileData->repeatMode = ProjectileRepeatMode::Fixed;
        ability->projectileData->repeatCount = 3;
        ability->projectileData->destroyAfterUse = c.destroyAfterUse;
        ability->projectileData->isAoe = true;
        Task<> readied = avatar->ReadyAbility(ability);
        // The ability empties its own list while unreadying, so the Refs are copied out first to
        // follow each projectile afterwards.
        std::vector<Ref<Projectile>> shots(ability->projectiles().begin(), ability->projectiles().end());
        // Having a shooter is what marks a projectile as fired here; nothing is really shot.
        shots[0]->shooter = avatar->entity();  // fired
        // Leaves a dead Ref in the ability's list, which unready has to pass over without failing.
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(shots[2]->gameObject()));  // gone elsewhere

        Task<> unreadied = avatar->UnreadyAbility(ability);
        ASSERT_TRUE(unreadied.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(ability->projectiles().Count(), 0) << c.name << ": projectiles ends empty either way";
        ASSERT_EQ(avatar->aimedProjectiles.Count(), 1) << c.name;
        // Once the ability's projectiles are gone, the avatar aims its own projectile again.
        EXPECT_EQ(avatar->aimedProjectiles[0], avatar->projectile()) << c.name;
        // Holds in both cases, so a projectile that goes on flying after the unready no longer
        // carries the ability's area.
        EXPECT_EQ(shots[0]->aoeData, nullptr) << c.name;
        // The entry is still in the callback list and is merely marked as removed, which is why
        // the test can index it.
        EXPECT_TRUE(shots[0]->onImpact->callbacks[0].isRemoved()) << c.name << ": released";
        Step();
        EXPECT_EQ(static_cast<bool>(shots[0]), c.firedSurvives) << c.name;
        EXPECT_FALSE(shots[1]) << c.name << ": never fired";
    }
}

// A modifier that adds to or multiplies one variable and notes each call.
class ScaleModifier : public DM::AbilityVariableModifier {
public:
    std::string variableId;
    bool multiply = false;
    int32_t operand = 0;
    std::shared_ptr<Trace> trace;
    // Changes the value in place, so the next modifier works on the result. Calls for other
    // variables return before the trace is written, and the trace therefore lists just the
    // modifiers that took effect.
    void ApplyModifier(const Engine::String& id, int32_t& value) override {
        if (id != Engine::String(variableId)) return;
        value = multiply ? value * operand : value + operand;
        // Writes the name of the object the modifier sits on, which lets a test read the order of
        // application as a list of object names.
        if (trace) trace->push_back(name().str());
    }
};

class VariableTest : public PlayerAbilityTest {
protected:
    // Must be called before the ability is initialised, as that is when the ability gathers the
    // modifiers from its object and the children.
    Ref<ScaleModifier> AddModifier(GameObject* go, const char* variable, int32_t order, bool multiply, int32_t operand) {
        Ref<ScaleModifier> modifier = go->AddComponent<ScaleModifier>();
        modifier->variableId = variable;
        modifier->order = order;
        modifier->multiply = multiply;
        modifier->operand = operand;
        modifier->trace = trace;
        return modifier;
    }
    // Shared between the fixture and the modifiers, so all of them append to the same list in the
    // order they run.
    std::shared_ptr<Trace> trace = std::make_shared<Trace>();
};

// All three stats are raised by different amounts in each case, so picking the wrong one gives a
// wrong number. Damage makes 4 x 1.5 = 6, or 6 x 1.5 = 9 when upgraded. Steps make 4 + 1 = 5 for
// the avatar and 4 + 2 = 6 for a projectile. The rest keep their base.
TEST_F(VariableTest, VariablesTakeTheStatOfTheirKindAndMovement) {
    struct Case {
        const char* name;
        VariableType type;
        AbilityMovementType movement;
        bool upgraded;
        int32_t expected;
    };
    // Base 4 (upgraded 6); damage +50%, avatar steps +1, projectile steps +2.
    const std::vector<Case> cases = {
        {"damage", VariableType::Damage, AbilityMovementType::Player, false, 6},
        {"damage, upgraded", VariableType::Damage, AbilityMovementType::None, true, 9},
        {"steps moving the avatar", VariableType::Steps, AbilityMovementType::Player, false, 5},
        {"steps of a projectile", VariableType::Steps, AbilityMovementType::Projectile, false, 6},
        {"steps of nothing that flies", VariableType::Steps, AbilityMovementType::None, false, 4},
        {"steps of an unknown movement", VariableType::Steps, static_cast<AbilityMovementType>(7), true, 6},
        {"a generic variable", VariableType::Generic, AbilityMovementType::Projectile, false, 4},
    };
    for (const Case& c : cases) {
        Ref<Avatar> avatar = JoinedAvatar();
        // The type of the argument chooses the kind of modifier: the float 0.5 adds half of the
        // value, while the ints below add a flat amount.
        avatar->damage()->AddModifier(std::make_shared<DM::PlayerStatModifier>(0.5f));
        avatar->avatarSteps()->AddModifier(std::make_shared<DM::PlayerStatModifier>(1));
        avatar->projectileSteps()->AddModifier(std::make_shared<DM::PlayerStatModifier>(2));
        auto data = MakeData({{"x", 4, 6, c.type}});
        Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, c.movement);
        ability->Initialize(avatar, c.upgraded);
        // The value is asked for in three ways: from the ability, from the data asset and through
        // a reference by name. They have to agree, since a displayed number and the number used in
        // play may take different routes.
        EXPECT_EQ(ability->OnCalculateVariable(data->variables[0]), c.expected) << c.name;
        EXPECT_EQ(data->CalculateVariable("x", c.upgraded), c.expected) << c.name << ": through the data's hook";
        DM::VariableReference reference(Engine::String("x"));
        EXPECT_EQ(reference.GetValue(Ref<DM::AbilityData>(data), c.upgraded), c.expected) << c.name;
    }
}

TEST_F(VariableTest, ModifiersApplyInStableOrderAfterTheStat) {
    struct Case {
        const char* name;
        // The lower order runs first, and its place in the tree settles a tie.
        int32_t rootOrder;
        int32_t firstChildOrder;
        int32_t secondChildOrder;
        int32_t expected;
        // The order matters to the result on base 5: adding first gives (5 + 2) x 3 = 21,
        // multiplying first gives 5 x 3 + 2 = 17. The trace confirms that the number came about in
        // the expected way.
        Trace applied;
    };
    // root: x3, first child: +2, second child: +10 (a second variable's modifier), on base 5.
    const std::vector<Case> cases = {
        {"add first, then multiply", 2, 1, 9, 21, {"First", "Root"}},
        {"multiply first, then add", 1, 2, 9, 17, {"Root", "First"}},
        {"equal orders keep the tree's order", 1, 1, 1, 17, {"Root", "First"}},
    };
    for (const Case& c : cases) {
        trace->clear();
        Ref<Avatar> avatar = JoinedAvatar();
        auto data = MakeData({{"range", 5, -1, VariableType::Generic}, {"other", 1, -1, VariableType::Generic}});
        Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::None, "Root");
        AddModifier(ability->gameObject(), "range", c.rootOrder, true, 3);
        Ref<GameObject> first = GameObject::New("First");
        // The modifiers sit at three depths, with Second below First below Root, so the ability
        // has to search the whole tree and not just its direct children.
        first->transform()->SetParent(ability->transform());
        AddModifier(first.get(), "range", c.firstChildOrder, false, 2);
        Ref<GameObject> second = GameObject::New("Second");
        second->transform()->SetParent(first->transform());
        AddModifier(second.get(), "other", c.secondChildOrder, false, 10);
        ability->Initialize(avatar, false);
        // All three are gathered, the one for the other variable included. Sorting out which of
        // them applies is left to each modifier when it is called.
        ASSERT_EQ(ability->variableModifiers.size(), 3u) << c.name;
        EXPECT_EQ(data->CalculateVariable("range", false), c.expected) << c.name;
        // Has to be checked before "other" is calculated, because that call adds "Second" to the
        // same trace.
        EXPECT_EQ(*trace, c.applied) << c.name;
        EXPECT_EQ(data->CalculateVariable("other", false), 11) << c.name;
    }
}

TEST_F(VariableTest, ModifiersSeeTheStatAdjustedValueAndTheHookLeavesWithTheAbility) {
    Ref<Avatar> avatar = JoinedAvatar();
    avatar->damage()->AddModifier(std::make_shared<DM::PlayerStatModifier>(1));
    auto data = MakeData({{"damage", 2, -1, VariableType::Damage}});
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Player);
    AddModifier(ability->gameObject(), "damage", 0, true, 2);
    ability->Initialize(avatar, false);
    // Were the modifier to run before the stat, the result would be 2 x 2 + 1 = 5, so the 6 fixes
    // the order of the two stages.
    EXPECT_EQ(data->CalculateVariable("damage", false), 6) << "(2 + 1) x 2";
    EXPECT_EQ(data->onCalculateVariable.Count(), 1);

    // The data asset outlives the ability. A hook left behind would let later calculations call
    // into a destroyed ability.
    Engine::Object::Destroy(Ref<Engine::Object>(ability->gameObject()));
    Step();
    EXPECT_EQ(data->onCalculateVariable.Count(), 0) << "the hook leaves in OnDestroy";
    // Back to the plain base value: the stat bonus and the modifier both came in through the
    // ability's hook.
    EXPECT_EQ(data->CalculateVariable("damage", false), 2);
}

TEST_F(VariableTest, StepsAndTheDisplayFollowTheData) {
    Ref<Avatar> avatar = JoinedAvatar();
    auto data = MakeData({{"damage", 3, -1, VariableType::Damage}, {"reach", 4, 5, VariableType::Steps}});
    data->bgColor = Engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(data, AbilityMovementType::Player);
    ability->Initialize(avatar, true);
    // The variable is found by its type and not by its name, which is "reach" here. The upgraded
    // amount of 5 is also the base value, so the upgrade does not count as a bonus.
    DM::Variable steps = ability->steps();
    EXPECT_EQ(steps.value, 5);
    EXPECT_EQ(steps.baseValue, 5);
    EXPECT_EQ(ability->displayName(), data->GetDisplayName(true));
    EXPECT_EQ(ability->bgColor(), data->bgColor);

    // Data with no variables at all has to give a value of 0 steps rather than fail.
    Ref<SwordShieldAbility> noSteps = MakeAbility<SwordShieldAbility>(MakeData({}), AbilityMovementType::Player);
    noSteps->Initialize(avatar, false);
    EXPECT_EQ(noSteps->steps().value, 0) << "no steps variable gives 0";

    // An ability without data must still be usable. The name is null, the icon empty, the colour
    // white and the cost 0, and the full start and end still run through.
    Ref<SwordShieldAbility> bare = MakeAbility<SwordShieldAbility>(nullptr, AbilityMovementType::None);
    bare->Initialize(avatar, false);
    EXPECT_TRUE(bare->displayName().IsNull());
    EXPECT_FALSE(bare->icon());
    EXPECT_EQ(bare->bgColor(), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(bare->chargeCost()->amount(), 0);
    Task<> started = avatar->ReadyAbility(bare);
    Task<> start = avatar->StartAbility();
    Task<> end = avatar->EndAbility();
    EXPECT_TRUE(start.IsCompletedSuccessfully()) << "nothing to freeze without data";
    EXPECT_TRUE(end.IsCompletedSuccessfully());
}

TEST_F(PlayerAbilityTest, InitializeMakesTheChargeCostAndFindsNothingElseToDo) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(MakeData({}), AbilityMovementType::None);
    // Set before Initialize, which makes the charge cost from this value. The cost then starts at
    // 4 and has no upper limit.
    ability->baseChargeCost = 4;
    ability->Initialize(avatar, true);
    EXPECT_EQ(ability->targetAvatar(), avatar);
    EXPECT_TRUE(ability->isUpgraded());
    EXPECT_EQ(ability->chargeCost()->amount(), 4);
    EXPECT_EQ(ability->chargeCost()->startAmount(), 4);
    EXPECT_FALSE(ability->chargeCost()->hasMax());
    EXPECT_EQ(ability->events().Count(), 0);
    EXPECT_TRUE(ability->As<SwordShieldAbility>());
    // Asking for an unrelated ability type gives an empty result instead of an error, so callers
    // can use As as a test.
    EXPECT_FALSE(ability->As<DM::SpellbookAbility>());
}

// The relay needs damage above 0 and, when there is an impact, one that could do damage. A missing
// impact does not block it, which is why 2 damage with a null record is still passed on.
TEST_F(PlayerAbilityTest, DealtDamageIsRelayedOnlyWhenDamageCouldBeDone) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<SwordShieldAbility> ability = MakeAbility<SwordShieldAbility>(MakeData({}), AbilityMovementType::None);
    ability->Initialize(avatar, false);
    int32_t relayed = 0;
    ability->onDealtDamage->Add(PlayerAbility::DealtDamageEvent::SyncHandler::Bind(
        &relayed, [&relayed](Ref<Projectile>, std::shared_ptr<DM::ImpactRecord>) { ++relayed; }));
    Ref<DM::Entity> core = GameObject::New<DM::Entity>("Core")->GetComponent<DM::Entity>();
    // The layer marks the entity as a core, the kind of target on which the first record counts as
    // able to do damage.
    core->gameObject()->layer(static_cast<int32_t>(DM::GameLayer::BeastCore));
    auto onCore = std::make_shared<DM::ImpactRecord>(Ref<Projectile>(), Vector2(0, 0), Vector2(1, 0), Vector2(1, 0),
                                                     Vector2(-1, 0), 1, false, false, false);
    onCore->AddEntity(core);
    // No entity is added to this record, so it stands for a hit that could not have hurt anything,
    // whatever damage is reported with it.
    auto onNothing = std::make_shared<DM::ImpactRecord>(Ref<Projectile>(), Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0),
                                                        Vector2(-1, 0), 0, false, false, false);
    struct Case {
        const char* name;
        int32_t damage;
        std::shared_ptr<DM::ImpactRecord> impact;
        bool relays;
    };
    const std::vector<Case> cases = {
        {"no damage", 0, nullptr, false},
        {"damage without an impact", 2, nullptr, true},
        {"damage on a core", 2, onCore, true},
        {"damage by an impact that could not do any", 2, onNothing, false},
        {"negative damage", -1, onCore, false},
    };
    for (const Case& c : cases) {
        relayed = 0;
        Task<> relay = ability->OnDealtDamage(c.damage, avatar->projectile(), c.impact);
        // The task also completes at once when nothing is relayed, so callers may await it without
        // knowing which case applies.
        EXPECT_TRUE(relay.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(relayed, c.relays ? 1 : 0) << c.name;
    }
}

} // namespace
} // namespace AvatarTests
