// A shot's impact damage breaks a small beast's vital core and the fight ends
// with the beast defeated: the ability's impact event runs its damage effect,
// the damage lands on the core, the core's death ends the beast and the
// beast's death ends the fight.
//
// Once with impacts made by hand on the core, as the flight reports them, and
// once with real shots flown at the core.
#include <memory>

#include <gtest/gtest.h>

#include "game/battle/ability/CheckConditionData.h"
#include "game/battle/ability/DamageEffect.h"
#include "game/battle/ability/ImpactAttackingCoreCondition.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/ability/ProjectileImpactEvent.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/beast/BeastScale.h"
#include "engine/core/LayerMask.h"
#include "engine/physics2d/Physics2D.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/CollisionValue.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/GameSettings.h"
#include "game/core/AsyncCallback.h"
#include "support/battle/BeastBuilder.h"
#include "AbilityFixture.h"

namespace AbilityTests {
namespace {

class ShotDefeatsBeastTest : public AbilityTest {
protected:
    // A beast of one bone (a vital core of 3 health at the origin and a scale
    // beside it) in a fight that ends, as its set-up wires it, on the beast's
    // death; the ability's impact event runs a damage effect of its damage
    // variable (2).
    void MakeFightAndAbility() {
        builder = std::make_unique<Testing::BeastBuilder>();
        bone = builder->Bone("Spine");
        core = builder->AddTile<DM::BeastCore>(bone, "Heart", 3);
        builder->AddTile<DM::BeastScale>(bone, "Plate", 2);
        builder->AddVital(core);
        builder->Setup();
        beast = builder->beast;

        fight = MakeFight(4000.0f);
        fight->beast(beast);
        fight->avatar(avatar);
        beast->onDeath->Add(DM::AsyncCallback<std::shared_ptr<DM::Battle::BeastDeathRecord>>::AsyncHandler(
            fight.get(), &DM::FightManager::OnBeastDie));

        Ref<DM::ProjectileImpactEvent> onImpact = AddEvent<DM::ProjectileImpactEvent>("OnImpact");
        onImpact->gameObject()->AddComponent<DM::DamageEffect>();
        ability->Initialize(avatar, false);
    }

    void TearDown() override {
        AbilityTest::TearDown();
        Engine::LayerMask::ResetLayerNames();
    }

    std::unique_ptr<Testing::BeastBuilder> builder;
    Ref<GameObject> bone;
    Ref<DM::BeastCore> core;
    Ref<DM::Battle::Beast> beast;
    Ref<DM::FightManager> fight;
};

TEST_F(ShotDefeatsBeastTest, ImpactDamageBreaksTheVitalCoreAndTheFightEndsWithTheBeastDefeated) {
    MakeFightAndAbility();
    Ref<DM::Projectile> shot = MakeShot();
    ability->RegisterProjectileEvents(shot);
    auto path = std::make_shared<MovePath>(Vector2(0, -300), Vector2(0, 1));

    Ref<Entity> heart = core->entity();
    int shots = 0;
    while (heart->isAlive() && shots < 5) {
        ++shots;
        auto impact = MakeImpact(shot, {heart});
        path->AddImpact(impact);
        Task<> raised = shot->onImpact->Invoke(shot, impact, path);
        StepUntil([&] { return raised.IsCompleted(); });
        ASSERT_TRUE(raised.IsCompletedSuccessfully()) << "shot " << shots;
        if (shots == 1) {
            EXPECT_EQ(heart->health()->amount(), 1);
            EXPECT_EQ(fight->endCondition(), DM::EndCondition::None);
        }
    }

    EXPECT_EQ(shots, 2);
    EXPECT_FALSE(heart->isAlive());
    EXPECT_FALSE(beast->isAlive());
    EXPECT_EQ(fight->endCondition(), DM::EndCondition::BeastDefeated);
    EXPECT_TRUE(fight->isFightOver());
}

TEST_F(ShotDefeatsBeastTest, FlownShotsBreakTheVitalCoreAndTheFightEndsWithTheBeastDefeated) {
    // Shots bounce off the beast's cores (a collision mask is built from layer names).
    Engine::LayerMask::SetLayerName(static_cast<int32_t>(DM::GameLayer::BeastCore), "BeastCore");
    gameSettings->baseCollision->mode = 0;
    gameSettings->baseCollision->priority = 0;
    gameSettings->baseCollision->layers = {DM::GameLayer::BeastCore};
    MakeFightAndAbility();
    Ref<GameObject> go = GameObject::New<Entity, DM::Projectile>("Shot");
    go->GetComponent<Entity>()->team = DM::EntityTeam::Player;
    Ref<DM::Projectile> shot = go->GetComponent<DM::Projectile>();
    ASSERT_TRUE(shot->radius->SetAmount(10).IsCompletedSuccessfully());
    shot->endPause = 0.0f;
    ability->RegisterProjectileEvents(shot);

    Ref<Entity> heart = core->entity();
    int shots = 0;
    while (heart->isAlive() && shots < 5) {
        ++shots;
        shot->transform()->position(Vector3(0.0f, -400.0f, 0.0f));
        shot->stepsRemaining = 4;
        Engine::Physics2D::SyncTransforms();
        ASSERT_TRUE(shot->Aim(Vector2(0.0f, 1.0f), ability).IsCompletedSuccessfully());
        Task<> flown = shot->Shoot(avatar->entity(), 0.0f);
        StepUntil([&] { return flown.IsCompleted(); }, 3000);
        ASSERT_TRUE(flown.IsCompletedSuccessfully()) << "shot " << shots;
        ASSERT_GE(shot->movePath->impacts().Count(), 1) << "shot " << shots << " hit nothing";
        EXPECT_EQ(shot->movePath->impacts()[0]->hitEntities[0], heart);
        if (shots == 1) {
            EXPECT_EQ(heart->health()->amount(), 1);
            EXPECT_EQ(fight->endCondition(), DM::EndCondition::None);
        }
    }

    EXPECT_EQ(shots, 2);
    EXPECT_FALSE(beast->isAlive());
    EXPECT_EQ(fight->endCondition(), DM::EndCondition::BeastDefeated);
}

// The attacking-core condition looks through the beast's attacks for one
// carried by a core the impact hit.
TEST_F(ShotDefeatsBeastTest, TheAttackingCoreConditionAsksWhetherAHitCoreCarriesAnAttack) {
    builder = std::make_unique<Testing::BeastBuilder>();
    bone = builder->Bone("Spine");
    core = builder->AddTile<DM::BeastCore>(bone, "Heart", 3);
    Ref<DM::BeastCore> idle = builder->AddTile<DM::BeastCore>(bone, "Idle", 3);
    Ref<DM::BeastAttack> claw = Testing::NewChild(builder->root, "Claw")->AddComponent<DM::BeastAttack>();
    claw->attackingTiles = {core->GetComponent<DM::TileData>()};
    builder->beast->attacksByName.Add(Engine::String("Claw"), claw);
    builder->AddVital(core);
    builder->Setup();
    ability->Initialize(avatar, false);

    Ref<DM::ImpactAttackingCoreCondition> condition =
        GameObject::New("Condition")->AddComponent<DM::ImpactAttackingCoreCondition>();
    Ref<DM::Projectile> shot = MakeShot();
    auto ask = [&](std::initializer_list<Ref<Entity>> hit) {
        return condition->CheckCondition(DM::CheckConditionData(ability, shot, MakeImpact(shot, hit), nullptr));
    };
    EXPECT_TRUE(ask({core->entity()}));
    EXPECT_TRUE(ask({idle->entity(), core->entity()}));
    EXPECT_FALSE(ask({idle->entity()})) << "a core no attack names";
    EXPECT_FALSE(ask({})) << "an impact that hit nothing";
}

} // namespace
} // namespace AbilityTests
