// A dazed avatar's aim predicts no bounce; other statuses leave it.
#include <gtest/gtest.h>

#include "engine/physics2d/BoxCollider2D.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/DazedStatus.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/StymiedStatus.h"
#include "support/battle/IndicatorViewDouble.h"
#include "StatusFixture.h"

namespace StatusTests {
namespace {

// The layer's name, the collision mask and the wall all use this number; if they differ, the shot
// does not meet the wall.
constexpr int32_t kWallLayer = 10;

class DazedAimTest : public StatusTest {
protected:
    void SetUp() override {
        StatusTest::SetUp();
        // Collision layers are named layers.
        Engine::LayerMask::SetLayerName(kWallLayer, "TestWall");
        gameSettings->baseCollision->mode = 0;
        gameSettings->baseCollision->priority = 0;
        gameSettings->baseCollision->layers = {static_cast<DM::GameLayer>(kWallLayer)};
        // Lets the shot travel on after the wall, so that there is a bounce to preview.
        ability->projectileData->continuesAfterImpact = true;
        // An avatar whose own projectile really aims.
        Ref<GameObject> go = GameObject::New("Aimer");
        // Kept inactive until the components and the indicator are in place, so nothing wakes up
        // half built.
        go->SetActive(false);
        go->AddComponent<Entity>()->team = DM::EntityTeam::Player;
        shot = go->AddComponent<DM::Projectile>();
        go->AddComponent<DM::AvatarView>();
        go->AddComponent<DM::PickupCollector>();
        aimer = go->AddComponent<Avatar>();
        Ref<GameObject> marker = GameObject::New<Testing::IndicatorViewDouble>("Indicator");
        aimer->indicator = marker->GetComponent<Testing::IndicatorViewDouble>();
        go->SetActive(true);
        aimer->JoinFight();
        Engine::Discard(shot->radius->SetAmount(10));
        shot->stepsRemaining = 3;
        Ref<GameObject> wall = GameObject::New("Wall");
        wall->layer(kWallLayer);
        // Centred at x 250 and 100 wide, the wall spans 200 to 300 and blocks a shot aimed along
        // positive x.
        wall->transform()->position(Vector3(250, 0, 0));
        wall->AddComponent<Engine::BoxCollider2D>()->size(Vector2(100, 200));
    }
    void TearDown() override {
        StatusTest::TearDown();
        // Layer names are global state and would otherwise leak into later tests.
        Engine::LayerMask::ResetLayerNames();
    }
    // Aims anew on each call, so the flag reflects the statuses at that moment. They are read from
    // the aimer, not from the base fixture's avatar.
    bool ShowsBounce() {
        Task<> aimed = shot->Aim(Vector2(1, 0), Ref<DM::PlayerAbility>(ability));
        EXPECT_TRUE(aimed.IsCompletedSuccessfully());
        return shot->aimData->showBounce;
    }
    Ref<Avatar> aimer;
    Ref<DM::Projectile> shot;
};

// The first check proves that the scene really has a bounce; without it, the hidden bounce would
// mean nothing. Stymied stays on throughout, so only Dazed coming and going changes the result.
TEST_F(DazedAimTest, TheBounceIsHiddenExactlyWhileTheAvatarIsDazed) {
    EXPECT_TRUE(ShowsBounce());
    aimer->AddStatusEffect(Prefab<DM::StymiedStatus>("Stymied"), 1);
    EXPECT_TRUE(ShowsBounce()) << "another marker does not count";
    Ref<StatusEffect> dazed = aimer->AddStatusEffect(Prefab<DM::DazedStatus>("Dazed"), 1);
    EXPECT_FALSE(ShowsBounce());
    aimer->RemoveStatusEffect(dazed);
    EXPECT_TRUE(ShowsBounce());
}

} // namespace
} // namespace StatusTests
