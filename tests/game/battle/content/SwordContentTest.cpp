// The shipped avatar and sword controller: the avatar prefab keeps its layers
// out of the shot and push-out masks, and the battle scene equips the sword
// kit through its own controller and plays a fight to its end by ending each
// turn with the end-turn button.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Addressables.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/PickupRadiusView.h"
#include "game/battle/avatar/PlayerAbilityView.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/TestSetup.h"
#include "kelmo/input/KelmoInput.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

class SwordContentTest : public ShippedBattleScene {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        // The shipped settings, not the fixture's defaults: the masks are what is checked.
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings());
        settings = DM::SettingsManager::I()->Game();
    }

    // The shot's bounce layers (the base modifier switches its layers on).
    int32_t BaseCollisionMask() const {
        int32_t mask = 0;
        for (DM::GameLayer layer : settings->baseCollision->layers) mask |= 1 << static_cast<int32_t>(layer);
        return mask;
    }

    Ref<DM::GameSettings> settings;
};

TEST_F(SwordContentTest, AvatarPrefabStaysOutOfItsOwnCastsAndCollects) {
    auto handle = Engine::Addressables::LoadAssetAsync<GameObject>("Battle/Avatar");
    Step();
    ASSERT_EQ(handle.Status(), Engine::AsyncOperationStatus::Succeeded);
    Ref<GameObject> prefab = handle.Result();

    EXPECT_EQ(prefab->GetComponent<DM::Entity>()->team, DM::EntityTeam::Player);
    EXPECT_TRUE(prefab->GetComponent<DM::Projectile>()->aimViewPrefab);
    ASSERT_TRUE(prefab->GetComponent<Engine::CircleCollider2D>());
    ASSERT_TRUE(prefab->GetComponent<DM::Avatar>()->indicator);
    EXPECT_TRUE(prefab->GetComponentInChildren<DM::PickupRadiusView>(true));
    // Damping of one or more flips the squash every frame instead of settling it.
    const float damping = prefab->GetComponent<DM::AvatarView>()->squashDamping;
    EXPECT_GT(damping, 0.0f);
    EXPECT_LT(damping, 1.0f);

    // A zero mask silently turns off push-out, piercing and collection.
    const int32_t pickups = prefab->GetComponent<DM::PickupCollector>()->pickupLayers.value();
    EXPECT_NE(pickups, 0);
    EXPECT_NE(settings->passThroughLayers.value(), 0);
    EXPECT_NE(settings->avatarOverlapLayers.value(), 0);

    // Casts and overlaps see the caster: the avatar's and the pickups' layers stay out.
    const int32_t own = (1 << prefab->layer()) | pickups;
    EXPECT_EQ(pickups & (1 << prefab->layer()), 0);
    EXPECT_EQ(BaseCollisionMask() & own, 0);
    EXPECT_EQ(settings->passThroughLayers.value() & own, 0);
    EXPECT_EQ(settings->avatarOverlapLayers.value() & own, 0);
}

TEST_F(SwordContentTest, SceneControllerEquipsTheSwordKitAndTheFightEnds) {
    Testing::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenBattle());
    Press("HexbackSword");
    const int waited = WaitForTurn(sword);
    ASSERT_TRUE(sword->isInTurn) << "after " << waited << " frames" << Dump(log);

    Ref<DM::Avatar> avatar = fight->avatar();
    EXPECT_EQ(avatar->weapon(), sword);
    ASSERT_EQ(sword->playerAbilities().Count(), 4) << Dump(log);
    for (std::size_t i = 0; i < sword->abilityViews.size(); ++i) {
        const Ref<DM::PlayerAbilityView>& view = sword->abilityViews[i];
        EXPECT_TRUE(view->gameObject()->activeSelf()) << i;
        EXPECT_EQ(view->ability(), sword->playerAbilities()[static_cast<int32_t>(i)]) << i;
        EXPECT_TRUE(view->ability()->abilityData) << i;
    }
    EXPECT_TRUE(sword->canAffordAtLeastOneAbility());
    EXPECT_TRUE(sword->input && sword->input->Battle().enabled());
    EXPECT_TRUE(Kelmo::KelmoInput::I);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);

    // Ending every turn lets the beast play until the fight is over.
    EndTurnsUntilResults(sword);
    ASSERT_TRUE(EndData()) << Dump(log);
    EXPECT_NE(final.end, EndCondition::None);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

} // namespace
} // namespace FightFlowTests
