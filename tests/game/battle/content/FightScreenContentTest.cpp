// The shipped battle scene around a fight with the sword configuration: the
// fight screen binds (camera fitted to the arena, HUD on the beast and the
// avatar, health overlays on the kit's breakable tiles, an end alert), the
// kit's attack is carried by its vital core and kills an avatar standing at
// its start, the kit's parts drop motes that are collected and counted, and a
// shot bounces off the arena's walls.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/textmesh/TMP_Text.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/EssenceView.h"
#include "game/battle/avatar/MoteDropper.h"
#include "game/battle/avatar/MotePickup.h"
#include "game/battle/avatar/PickupCollector.h"
#include "game/battle/avatar/StatusEffectListView.h"
#include "game/battle/avatar/TileModifierListView.h"
#include "game/battle/beast/BeastAttack.h"
#include "game/battle/beast/BeastBreakable.h"
#include "game/battle/beast/BeastConditionView.h"
#include "game/battle/beast/BeastHealthDisplay.h"
#include "game/battle/beast/BeastMotePool.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightOverView.h"
#include "game/battle/fight/FightView.h"
#include "game/battle/fight/FightViewController.h"
#include "game/battle/fight/GameSettings.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/TestSetup.h"
#include "game/battle/fight/TextAlertView.h"
#include "game/core/Resource.h"
#include "game/core/ResourceView.h"
#include "game/core/WorldCamera.h"
#include "game/data/SparkData.h"
#include "game/dialogue/BeastStatsView.h"
#include "support/battle/ShippedBattleScene.h"
#include "tools/battlekit/Bestiary.h"

namespace FightFlowTests {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class ShippedFightTest : public ShippedBattleScene {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        // The shipped settings: their collision layers are under test.
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings());
        ASSERT_NO_FATAL_FAILURE(OpenBattle());
    }

    // Starts the sword configuration and waits for the player's first turn.
    void StartSwordFight() {
        Press("HexbackSword");
        WaitForTurn(sword);
        ASSERT_TRUE(sword->isInTurn) << Dump(log);
    }

    // Ends every player turn until the results arrive.
    void PlayToResults() {
        EndTurnsUntilResults(sword);
        ASSERT_TRUE(EndData()) << Dump(log);
    }

    Ref<DM::Entity> VitalCore() const { return fight->beast()->vitals[0]->GetComponent<DM::Entity>(); }

    static void Finish(const Task<>& task, int limit = 2000) {
        StepUntil([&] { return task.IsCompleted(); }, limit);
        ASSERT_TRUE(task.IsCompleted());
        if (task.IsFaulted()) {
            try {
                std::rethrow_exception(task.Exception());
            } catch (const std::exception& e) {
                FAIL() << e.what();
            }
        }
    }

    Testing::LogCapture log;
};

// ---------------------------------------------------------------------------
// Fight screen

TEST_F(ShippedFightTest, FightScreenBindsAndFitsTheCameraToTheArena) {
    StartSwordFight();
    Ref<DM::FightViewController> screen = DM::FightViewController::instance;
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->fightManager, fight);
    ASSERT_TRUE(screen->view && screen->view->playfield && screen->canvasTransform && screen->worldCamera);
    ASSERT_TRUE(screen->worldCamera->camera);

    // The arena's side edges land on the playfield's side edges on screen
    // (an overlay canvas: one canvas unit per pixel).
    const float width = fight->arena->width();
    ASSERT_GT(width, 0.0f);
    const Engine::Rect field = screen->view->playfield->rect();
    const Engine::Rect canvas = screen->canvasTransform->rect();
    ASSERT_GT(field.width(), 0.0f);
    const Vector3 fieldCentre = screen->canvasTransform->InverseTransformPoint(
        screen->view->playfield->TransformPoint(Vector3(field.center().x, field.center().y, 0.0f)));
    const float screenLeft = canvas.width() * 0.5f + fieldCentre.x - field.width() * 0.5f;
    const float screenRight = canvas.width() * 0.5f + fieldCentre.x + field.width() * 0.5f;
    const Vector2 left = screen->worldCamera->GetScreenPos(Vector3(-width * 0.5f, 0.0f, 0.0f));
    const Vector2 right = screen->worldCamera->GetScreenPos(Vector3(width * 0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(left.x, screenLeft, 0.5f);
    EXPECT_NEAR(right.x, screenRight, 0.5f);
    EXPECT_TRUE(screen->worldCamera->camera->orthographic());

    // The HUD follows this fight's beast and avatar.
    Ref<DM::Battle::Beast> beast = fight->beast();
    Ref<DM::Avatar> avatar = fight->avatar();
    ASSERT_TRUE(screen->beastView);
    EXPECT_EQ(screen->beastView->stats(), beast->stats());
    EXPECT_EQ(screen->fleeView->resource(), fight->flee());
    EXPECT_EQ(screen->healthDisplay->resource(), avatar->entity()->health());
    EXPECT_EQ(screen->healthDelayDisplay->resource(), avatar->entity()->health());
    EXPECT_EQ(screen->blockDisplay->resource(), avatar->entity()->block());
    EXPECT_EQ(screen->chargeDisplay->resource(), avatar->charge());
    EXPECT_EQ(screen->beastTileModifiersView->beast, beast);
    EXPECT_EQ(screen->statusEffectListView->avatar, avatar);
    EXPECT_EQ(screen->essenceView->avatar, avatar);
    int bars = 0;
    for (int32_t i = 0; i < screen->beastConditionViewParent->childCount(); ++i) {
        auto bar = screen->beastConditionViewParent->GetChild(i)->GetComponent<DM::BeastConditionView>();
        if (!bar) continue;
        ++bars;
        EXPECT_EQ(bar->beast(), beast) << bar->name().str();
        // Hidden until its buildup first rises.
        if (bar->conditionBuildup()) {
            EXPECT_FALSE(bar->gameObject()->activeSelf()) << bar->name().str();
        }
    }
    EXPECT_EQ(bars, 5);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// Every breakable tile of the fought beast has its overlay watching it; the
// vital core's shows the marker and its health, and follows a hit.
TEST_F(ShippedFightTest, HealthOverlaysWatchTheirTilesAndFollowDamage) {
    StartSwordFight();
    auto breakables = fight->beast()->GetComponentsInChildren<DM::BeastBreakable>(true);
    ASSERT_FALSE(breakables.empty());
    for (const auto& part : breakables) {
        ASSERT_TRUE(part->healthDisplay) << part->name().str();
        EXPECT_EQ(part->healthDisplay->entity, part->GetComponent<DM::Entity>()) << part->name().str();
        EXPECT_TRUE(part->healthDisplay->transform()->IsChildOf(part->transform())) << part->name().str();
    }

    Ref<DM::Entity> core = VitalCore();
    Ref<DM::BeastHealthDisplay> overlay = core->GetComponentInChildren<DM::BeastHealthDisplay>(true);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->vitalMarker->activeSelf());
    EXPECT_TRUE(overlay->healthText->gameObject()->activeSelf());
    EXPECT_EQ(overlay->healthText->text(), Engine::String(std::to_string(core->health()->amount())));
    const int32_t before = core->health()->amount();
    ASSERT_GT(before, 1);

    Task<std::shared_ptr<DM::DamageRecord>> hit = core->Damage(1, nullptr, nullptr, true, 0);
    StepUntil([&] { return hit.IsCompleted(); }, 200);
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    ASSERT_LT(core->health()->amount(), before);
    EXPECT_EQ(overlay->healthText->text(), Engine::String(std::to_string(core->health()->amount())));
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// The fight's end shows the alert of its end condition before the results.
TEST_F(ShippedFightTest, TheEndShowsItsAlert) {
    StartSwordFight();
    Ref<DM::FightOverView> over = DM::FightViewController::instance->fightOverView;
    ASSERT_TRUE(over && over->beastDefeated && over->diedAlertView && over->rampageAlertView);
    EXPECT_FALSE(over->beastDefeated->gameObject()->activeSelf());

    Task<> died = VitalCore()->Die({}, false, true, true, nullptr);
    Finish(died);
    // The screen goes with the battle scene once the results are on their way.
    auto alive = [&] { return over && over->beastDefeated && !ResultsProbe::received(); };
    bool shown = false;
    StepUntil(
        [&] {
            if (sword && sword->isInTurn) sword->OnClickEndTurn();
            shown = alive() && over->beastDefeated->gameObject()->activeInHierarchy();
            return shown || !alive();
        },
        40000);
    ASSERT_TRUE(shown) << Dump(log);
    EXPECT_FLOAT_EQ(over->canvasGroup->alpha(), 1.0f);
    EXPECT_FALSE(over->diedAlertView->gameObject()->activeSelf());
    EXPECT_FALSE(over->rampageAlertView->gameObject()->activeSelf());
    // The alert hides itself once its animation is over, before the results.
    bool hidden = false;
    StepUntil(
        [&] {
            hidden = alive() && !over->beastDefeated->gameObject()->activeSelf();
            return hidden || !alive();
        },
        2000);
    EXPECT_TRUE(hidden) << "the alert stayed up until the results";
    PlayToResults();
    EXPECT_EQ(final.end, EndCondition::BeastDefeated);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// ---------------------------------------------------------------------------
// The kit in the fight

TEST_F(ShippedFightTest, TheAttackIsCarriedByTheVitalCoreAndKillsAnAvatarAtItsStart) {
    StartSwordFight();
    Ref<DM::BeastAttack> attack = fight->beast()->GetAttack(DM::Tools::TestBeastRecipe().attacks[0].name);
    ASSERT_TRUE(attack);
    // The carrier is the fought beast's own core, not the prefab's.
    ASSERT_EQ(attack->attackingEntities().Count(), 1);
    EXPECT_EQ(attack->attackingEntities()[0], VitalCore());
    EXPECT_TRUE(attack->canAttack());

    Ref<DM::Avatar> avatar = fight->avatar();
    const Vector3 at = avatar->transform()->position();
    const Vector3 centre = attack->transform()->position();
    ASSERT_LT((Vector2(at.x, at.y) - Vector2(centre.x, centre.y)).magnitude(),
              DM::Tools::TestBeastRecipe().attacks[0].radius);
    avatar->entity()->health()->amount(1);
    PlayToResults();
    EXPECT_EQ(final.end, EndCondition::PlayerDied) << Dump(log);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// The beast's motes are shared out among its breakable parts at the start;
// breaking a part spills its motes, the avatar collects them through its
// pickup layers, and the fight's end counts them as sparks.
TEST_F(ShippedFightTest, BrokenPartsDropMotesThatAreCollectedAndCounted) {
    StartSwordFight();
    auto droppers = fight->beast()->GetComponentsInChildren<DM::MoteDropper>(true);
    ASSERT_FALSE(droppers.empty());
    Ref<DM::MoteDropper> carrier;
    std::size_t handedOut = 0;
    for (const auto& dropper : droppers) {
        EXPECT_TRUE(dropper->canDropMotes()) << dropper->name().str();
        handedOut += dropper->moteDrops.size();
        if (!carrier && !dropper->moteDrops.empty() && !dropper->GetComponent<DM::Entity>()->GetComponent<DM::TileData>()->isVital)
            carrier = dropper;
    }
    ASSERT_GT(handedOut, 0u) << Dump(log);
    ASSERT_TRUE(carrier);
    const std::size_t spilled = carrier->moteDrops.size();

    Task<> broken = carrier->GetComponent<DM::Entity>()->Die({}, true, true, true, nullptr);
    Finish(broken);
    // Let the motes land, then bring them to the avatar.
    StepUntil([] { return false; }, 120);
    std::vector<Ref<DM::MotePickup>> motes = Engine::Object::FindObjectsOfType<DM::MotePickup>();
    ASSERT_EQ(motes.size(), spilled) << Dump(log);
    Ref<DM::Avatar> avatar = fight->avatar();
    for (const auto& mote : motes) {
        EXPECT_TRUE(mote->mote == DM::Mote::Ember || mote->mote == DM::Mote::Bloom);
        mote->transform()->position(avatar->transform()->position());
    }
    Engine::Physics2D::SyncTransforms();
    Task<> pass = avatar->GetComponent<DM::PickupCollector>()->CollectPickups();
    Finish(pass);
    StepUntil([] { return Engine::Object::FindObjectsOfType<DM::MotePickup>().empty(); }, 600);
    ASSERT_TRUE(fight->collectedMotes());
    int32_t collected = 0;
    for (const auto& entry : *fight->collectedMotes()) collected += entry.Value;
    EXPECT_EQ(collected, static_cast<int32_t>(spilled));

    // The vital core spills its own motes when it breaks; the results count
    // everything collected, as sparks of the motes' kinds.
    Task<> won = VitalCore()->Die({}, false, true, true, nullptr);
    Finish(won);
    PlayToResults();
    int32_t counted = 0;
    for (const auto& entry : EndData()->drops) counted += entry.Value;
    EXPECT_GE(counted, collected);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

// A shot fired at the bottom wall comes back off it: the walls sit on a layer
// of the shots' base collision.
TEST_F(ShippedFightTest, AShotBouncesOffTheArenaWall) {
    StartSwordFight();
    const float bottom = -fight->arena->height() * 0.5f;
    Ref<DM::Avatar> avatar = fight->avatar();
    const Vector3 from = avatar->transform()->position();
    ASSERT_LT(from.y - bottom, 400.0f);

    Ref<GameObject> go = GameObject::New<DM::Entity, DM::Projectile>("TestShot");
    go->transform()->position(from);
    Ref<DM::Projectile> shot = go->GetComponent<DM::Projectile>();
    Task<> sized = shot->radius->SetAmount(10);
    ASSERT_TRUE(sized.IsCompletedSuccessfully());
    // Down to the wall, then back up past the start.
    shot->stepsRemaining = 10;
    shot->endPause = 0.0f;
    Ref<DM::PlayerAbility> ability = sword->playerAbilities()[0];
    Task<> aimed = shot->Aim(Vector2(0.0f, -1.0f), ability);
    Finish(aimed);
    Task<> flight = shot->Shoot(shot->entity, 0.0f);
    Finish(flight);

    bool arena = false;
    for (const auto& impact : shot->movePath->impacts()) arena = arena || impact->didHitArena;
    EXPECT_TRUE(arena) << "no impact on an arena wall";
    const Vector3 end = shot->transform()->position();
    EXPECT_GT(end.y, bottom);
    EXPECT_GT(end.y, from.y) << "the shot did not come back up";
}

} // namespace
} // namespace FightFlowTests
