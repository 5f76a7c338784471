/*
 * Checks the records made when something is hit. Impact records derive bounce, angles and text
 * from their constructor arguments, and the kind of hit from the entities passed to AddEntity
 * afterwards; attack, damage and death records tell who attacked and how much health was lost. The
 * tests build these records directly, without firing a shot, and pass null for parts that a case
 * does not need. The last test checks which prefabs the typed asset references accept.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/AssetReferenceEssence.h"
#include "game/battle/beast/AssetReferenceBeast.h"
#include "support/battle/DamageDealerDouble.h"

#include "EntityFixture.h"

namespace EntityTests {
namespace {

using Engine::Vector2;

struct BounceCase {
    const char* name;
    Vector2 pre, post;
    bool grind;
    bool bounce;
};

class ImpactBounce : public ::testing::TestWithParam<BounceCase> {};

TEST_P(ImpactBounce, BounceIsATurnThatIsNoGrind) {
    const BounceCase& c = GetParam();
    ImpactRecord record(nullptr, Vector2(0, 0), c.pre, c.post, Vector2(0, 1), 1, false, c.grind, false);
    EXPECT_EQ(record.isBounce, c.bounce);
    EXPECT_FALSE(record.didHitArena);
    // Both indices are 0 until a MovePath numbers the record in AddImpact, so a bounceIndex of 0
    // on a loose record does not mean that it is the first bounce, or a bounce at all.
    EXPECT_EQ(record.index, 0);
    EXPECT_EQ(record.bounceIndex, 0);
    // hitCount is the number given to the constructor, not the size of hitEntities, which is still
    // empty here.
    EXPECT_EQ(record.hitCount, 1);
    EXPECT_EQ(record.hitEntities.Count(), 0);
}

// A difference of 1e-6 in one component still counts as straight on, so float noise makes no
// bounce. A grind is not a bounce even when the direction turns by 90 degrees.
INSTANTIATE_TEST_SUITE_P(Directions, ImpactBounce,
                         ::testing::Values(BounceCase{"Turned", Vector2(1, 0), Vector2(0, 1), false, true},
                                           BounceCase{"Straight", Vector2(1, 0), Vector2(1, 0), false, false},
                                           BounceCase{"WithinTolerance", Vector2(1, 0), Vector2(1, 1e-6f), false, false},
                                           BounceCase{"GrindTurned", Vector2(1, 0), Vector2(0, 1), true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ImpactRecordAngles, AnglesOfTheThreeDirections) {
    // Angles are in degrees, counterclockwise from the positive x axis and negative below it:
    // (0,1) gives 90, (-1,0) gives 180 and (0,-2) gives -90. The length of the vector does not
    // matter.
    ImpactRecord record(nullptr, Vector2(0, 0), Vector2(0, 1), Vector2(-1, 0), Vector2(0, -2), 1, false, false, false);
    EXPECT_FLOAT_EQ(record.preImpactAngle(), 90.0f);
    EXPECT_FLOAT_EQ(record.postImpactAngle(), 180.0f);
    EXPECT_FLOAT_EQ(record.normalAngle(), -90.0f);
}

// What a record hit, by the layers of the entities in it.
struct HitCase {
    const char* name;
    std::vector<int32_t> layers;
    bool beast, damage;
};

class ImpactHits : public EntityFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ImpactHits, BeastAndDamageTests) {
    ImpactRecord record(nullptr, Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0), Vector2(-1, 0), 1, false, false, false);
    for (int32_t layer : GetParam().layers) {
        Ref<Entity> entity = Make("e", 1);
        entity->gameObject()->layer(layer);
        record.AddEntity(entity);
    }
    EXPECT_EQ(record.didHitBeast(), GetParam().beast);
    EXPECT_EQ(record.canDoDamage(), GetParam().damage);
}

// The two answers are independent: layer 10 counts as beast without taking damage, layer 17 takes
// damage without being beast. One matching entity is enough, so layers 0 and 13 together give true
// for both.
INSTANTIATE_TEST_SUITE_P(Layers, ImpactHits,
                         ::testing::Values(HitCase{"Nothing", {}, false, false},
                                           HitCase{"Wall", {0}, false, false},
                                           HitCase{"Barrier", {10}, true, false},
                                           HitCase{"Scale", {0, 13}, true, true},
                                           HitCase{"Core", {12}, true, true},
                                           HitCase{"Breakable", {17}, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntityFixture, ImpactRecordKeepsOnlyRealEntities) {
    Ref<Entity> entity = Make("tile", 1);
    ImpactRecord record(nullptr, Vector2(0, 0), Vector2(1, 0), Vector2(1, 0), Vector2(-1, 0), 2, true, false, false);
    // A null entity is dropped silently, so code that reads hitEntities after this finds just the
    // real one.
    record.AddEntity(nullptr);
    record.AddEntity(entity);
    ASSERT_EQ(record.hitEntities.Count(), 1);
    EXPECT_EQ(record.hitEntities[0], entity);
}

TEST_F(EntityFixture, ImpactRecordText) {
    Ref<DM::Projectile> shot = Engine::GameObject::New<DM::Projectile>("arrow")->GetComponent<DM::Projectile>();
    ImpactRecord record(shot, Vector2(0, 0), Vector2(1, 0), Vector2(0, 1), Vector2(-1, 0), 1, false, false, false);
    EXPECT_EQ(record.ToString(), "Impact of arrow");
    // The part after "on" appears once the record holds an entity; before that the text names the
    // projectile alone.
    record.AddEntity(Make("scale", 1));
    EXPECT_EQ(record.ToString(), "Impact of arrow on scale");
    // Without a projectile the text says "none" instead of failing on the null reference.
    ImpactRecord blast(nullptr, Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), Vector2(0, 0), 0, false, false, true);
    EXPECT_EQ(blast.ToString(), "Impact of none");
}

TEST_F(EntityFixture, AttackingEntityIsTheAttackerOnlyWhenItIsAnEntity) {
    Ref<Entity> target = Make("target", 5);
    Ref<Entity> attacker = Make("attacker", 5);
    // A damage dealer that is not an Entity: attackingEntity gives null for it, while attacker
    // still holds it and can supply its name. Code must therefore not read a null attackingEntity
    // as "no attacker".
    Ref<Testing::DamageDealerDouble> core =
        Engine::GameObject::New<Testing::DamageDealerDouble>("core")->GetComponent<Testing::DamageDealerDouble>();

    DM::AttackRecord byEntity(attacker, target, target->health(), nullptr);
    DM::DamageRecord byCore(core, target, nullptr, 2);
    // Here there is no attacker at all, and attackingEntity answers with null instead of throwing.
    DeathRecord byNobody(nullptr, target, false, nullptr);

    EXPECT_EQ(byEntity.attackingEntity(), attacker);
    EXPECT_EQ(byCore.attackingEntity(), nullptr);
    EXPECT_EQ(byCore.attacker->damageDealerName(), "core");
    EXPECT_EQ(byNobody.attackingEntity(), nullptr);
}

TEST(DamageRecord, DamageReceivedIsTheHealthLost) {
    DM::DamageRecord record(nullptr, nullptr, nullptr, 0);
    record.healthBefore = 2;
    record.damage = 5;
    record.healthAfter = 0;
    // The result is healthBefore minus healthAfter, 2 - 0 = 2, and not the 5 of damage, which
    // exceeds the health there was to lose.
    EXPECT_EQ(record.damageRecieved(), 2);
    record.healthBefore = 7;
    record.blocked = 5;
    record.healthAfter = 7;
    // damage is still 5, but all of it was blocked and the health stayed at 7, so 7 - 7 = 0.
    EXPECT_EQ(record.damageRecieved(), 0);
    EXPECT_FALSE(record.isCoreBlast);
}

// The typed references accept only prefabs that carry their component.
TEST(BeastAndEssenceReferences, AcceptPrefabsOfTheirComponent) {
    std::shared_ptr<Engine::GameObject> beast = Engine::GameObject::NewAsset<DM::Battle::Beast>("beast");
    std::shared_ptr<Engine::GameObject> essence = Engine::GameObject::NewAsset<DM::Essence>("essence");
    DM::AssetReferenceBeast beastReference("beast-guid");
    DM::AssetReferenceEssence essenceReference("essence-guid");
    // ValidateAsset judges the prefab it is handed. Each reference is tried with both prefabs,
    // because one that accepted any object would pass the positive checks alone.
    EXPECT_TRUE(beastReference.ValidateAsset(beast.get()));
    EXPECT_FALSE(beastReference.ValidateAsset(essence.get()));
    EXPECT_TRUE(essenceReference.ValidateAsset(essence.get()));
    EXPECT_FALSE(essenceReference.ValidateAsset(beast.get()));
}

} // namespace
} // namespace EntityTests
