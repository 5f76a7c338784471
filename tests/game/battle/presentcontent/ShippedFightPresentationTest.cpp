// The battle scene as shipped, fighting the sword configuration: the noble
// companion joins, shows on the HUD, interrupts the beast's rampage behind
// its splash (which waits for its animation, then fades), drops its ring of
// strikes and the fight still reaches its end; the avatar's view drives the
// shipped animator on moving, hitting and being knocked out, and the
// knockout stars circle while the avatar is down.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Rect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarKnockoutStars.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/avatar/CompanionSplashView.h"
#include "game/battle/avatar/CompanionView.h"
#include "game/battle/avatar/CompanionsView.h"
#include "game/battle/avatar/NobleBattleCompanion.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/BattleSetup.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/TestSetup.h"
#include "game/data/CompanionData.h"
#include "support/battle/ShippedBattleScene.h"

namespace FightFlowTests {
namespace {

using DM::AvatarView;

class ShippedFightPresentationTest : public ShippedBattleScene {
protected:
    void SetUp() override {
        ShippedBattleScene::SetUp();
        // The shipped settings, not the fixture's defaults.
        ASSERT_NO_FATAL_FAILURE(UseShippedSettings());
        ASSERT_NO_FATAL_FAILURE(OpenBattle());
        splash = Engine::Object::FindObjectOfType<DM::CompanionSplashView>(true);
        ASSERT_TRUE(splash) << "the battle scene carries the companion splash";
    }

    static bool InState(const Ref<Engine::Animator>& animator, const char* state) {
        return animator->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    Ref<DM::CompanionSplashView> splash;
};

TEST_F(ShippedFightPresentationTest, NobleCompanionInterruptsTheRampageBehindItsSplash) {
    Testing::LogCapture log;
    Press("HexbackSword", DM::IntroMode::Standard);
    WaitForTurn(sword);
    ASSERT_TRUE(sword->isInTurn) << Dump(log);

    // The configuration's companion joined the avatar.
    Ref<DM::Avatar> avatar = fight->avatar();
    // Kept standing, so the beast's patience runs out and it rampages.
    avatar->entity()->isInvulnerable = true;
    ASSERT_EQ(avatar->companions.Count(), 1) << Dump(log);
    Ref<DM::NobleBattleCompanion> noble = avatar->companions[0].As<DM::NobleBattleCompanion>();
    ASSERT_TRUE(noble);
    ASSERT_TRUE(noble->companionData());
    EXPECT_EQ(noble->companionData()->name(), Engine::String("Noble"));
    EXPECT_FALSE(noble->isUsed());

    // The HUD shows its header and one icon for it, with the icon loaded.
    Ref<DM::CompanionsView> hud = Engine::Object::FindObjectOfType<DM::CompanionsView>();
    ASSERT_TRUE(hud && hud->header);
    EXPECT_TRUE(hud->header->activeInHierarchy());
    Ref<DM::Battle::CompanionView> icon;
    int shown = 0;
    for (const Ref<DM::Battle::CompanionView>& view : Engine::Object::FindObjectsOfType<DM::Battle::CompanionView>()) {
        ++shown;
        icon = view;
    }
    ASSERT_EQ(shown, 1);
    EXPECT_EQ(icon->companion, Ref<DM::BattleCompanion>(noble));
    EXPECT_TRUE(icon->icon->sprite()) << Dump(log);
    EXPECT_TRUE(icon->toggleButton->interactable());
    EXPECT_FALSE(hud->tooltipView->isVisible());

    // Play on until the companion has acted, watching the splash frame by frame.
    ASSERT_FALSE(splash->gameObject()->activeSelf()) << "hidden until a companion interrupts";
    struct Watch {
        int shownFrames = 0;
        bool usedWhileShown = false;
        bool sawAnimating = false;
        double finishedAt = -1.0;
        float alphaAtFinish = -1.0f;
        bool alphaRose = false;
        float lastAlpha = 2.0f;
        double hiddenAt = -1.0;
    } watch;
    Ref<Engine::CanvasGroup> group = splash->canvasGroup;
    ASSERT_TRUE(group);
    const Engine::Rect bounds = fight->arena->bounds();
    std::vector<Ref<DM::AreaOfEffect>> strikes;
    std::vector<float> strikeDistances;
    EndTurnsUntil(
        sword,
        [&] {
            if (splash->gameObject()->activeSelf()) {
                ++watch.shownFrames;
                watch.usedWhileShown |= noble->isUsed();
                if (!splash->isAnimationFinished) {
                    watch.sawAnimating = true;
                    EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "no fade before the animation's end";
                } else {
                    if (watch.finishedAt < 0.0) {
                        watch.finishedAt = Engine::Time::timeAsDouble();
                        watch.alphaAtFinish = group->alpha();
                    }
                    watch.alphaRose |= group->alpha() > watch.lastAlpha;
                    watch.lastAlpha = group->alpha();
                }
            } else if (watch.shownFrames > 0 && watch.hiddenAt < 0.0) {
                watch.hiddenAt = Engine::Time::timeAsDouble();
            }
            for (const Ref<DM::AreaOfEffect>& area : Engine::Object::FindObjectsOfType<DM::AreaOfEffect>()) {
                if (area->gameObject()->name().str().rfind("NobleStrike", 0) != 0) continue;
                bool seen = false;
                for (const Ref<DM::AreaOfEffect>& strike : strikes) seen |= strike == area;
                if (seen) continue;
                strikes.push_back(area);
                const Engine::Vector3 p = area->transform()->position();
                strikeDistances.push_back(std::sqrt(p.x * p.x + p.y * p.y));
            }
            bool anyAlive = false;
            for (const Ref<DM::AreaOfEffect>& strike : strikes) anyAlive |= static_cast<bool>(strike);
            return static_cast<int32_t>(strikes.size()) >= noble->aoeCount && !anyAlive;
        },
        40000);

    ASSERT_GT(watch.shownFrames, 0) << "the companion never interrupted" << Dump(log);
    EXPECT_TRUE(watch.sawAnimating);
    EXPECT_FALSE(watch.usedWhileShown) << "the companion acts after its splash";
    ASSERT_GE(watch.finishedAt, 0.0) << "the splash animation never signalled its end" << Dump(log);
    EXPECT_NEAR(watch.alphaAtFinish, 1.0f, 0.05f);
    EXPECT_FALSE(watch.alphaRose);
    ASSERT_GE(watch.hiddenAt, 0.0);
    // One second of fade, plus the frames the wait and the tween resume on.
    EXPECT_GE(watch.hiddenAt - watch.finishedAt, DM::CompanionSplashView::kFadeDuration - 1e-4);
    EXPECT_LE(watch.hiddenAt - watch.finishedAt, DM::CompanionSplashView::kFadeDuration + 2.5 / 60.0);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_TRUE(noble->isUsed());

    // The used companion's icon greys out and stops reacting.
    EXPECT_FALSE(icon->toggleButton->interactable());
    EXPECT_FLOAT_EQ(icon->icon->color().a, DM::Battle::CompanionView::kUsedAlpha);

    // Every strike lands on the ring a quarter of the arena's height from its centre.
    ASSERT_EQ(static_cast<int32_t>(strikeDistances.size()), noble->aoeCount) << Dump(log);
    const float ring = std::fabs(bounds.height()) / 4.0f;
    for (float distance : strikeDistances) EXPECT_NEAR(distance, ring, 0.5f);
    // The strikes never finish off a vital core.
    for (const auto& vital : fight->beast()->vitals) {
        Ref<DM::Entity> entity = vital->GetComponent<DM::Entity>();
        ASSERT_TRUE(entity);
        EXPECT_FALSE(entity->isDead) << entity->name().str();
    }

    // And the fight still reaches its end without an error.
    EndTurnsUntilResults(sword);
    ASSERT_TRUE(EndData()) << Dump(log);
    EXPECT_NE(final.end, EndCondition::None);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

TEST_F(ShippedFightPresentationTest, AvatarViewAnimatesMovesHitsAndTheKnockout) {
    Testing::LogCapture log;
    // The ambush opening walks the avatar in: it starts and stops a move through the view's animator.
    Press("HexbackSword", DM::IntroMode::Advantage);
    Ref<Engine::Animator> animator;
    bool sawMove = false, sawStopSide = false;
    StepUntil(
        [&] {
            if (!animator && fight->avatar() && fight->avatar()->view()) animator = fight->avatar()->view()->animator;
            if (animator) {
                sawMove |= InState(animator, "Move");
                sawStopSide |= sawMove && InState(animator, "StopSide");
            }
            return static_cast<bool>(sword->isInTurn);
        },
        3000);
    ASSERT_TRUE(sword->isInTurn) << Dump(log);
    ASSERT_TRUE(animator && animator->hasController());
    EXPECT_TRUE(sawMove);
    EXPECT_TRUE(sawStopSide);
    Step(60);
    EXPECT_TRUE(InState(animator, "Idle"));

    Ref<DM::Avatar> avatar = fight->avatar();
    Ref<AvatarView> view = avatar->view();
    Ref<DM::Projectile> projectile = avatar->GetComponent<DM::Projectile>();
    ASSERT_TRUE(view && projectile);

    // A move up and to the side starts the run and loads the hand.
    projectile->moveDir = Engine::Vector2(1.0f, 1.0f);
    Engine::Discard(projectile->onStartMove->Invoke(projectile));
    Step();
    EXPECT_TRUE(InState(animator, "Move"));
    EXPECT_TRUE(view->fullHand->activeSelf());
    EXPECT_FALSE(view->emptyHand->activeSelf());

    // A hit squashes the body and turns it into the surface.
    auto impact = std::make_shared<DM::ImpactRecord>(projectile, Engine::Vector2(0.0f, 0.0f), Engine::Vector2(1.0f, 1.0f),
                                                     Engine::Vector2(-1.0f, 1.0f), Engine::Vector2(-1.0f, 0.0f), 1, false,
                                                     false, false);
    Engine::Discard(projectile->onImpact->Invoke(projectile, impact, nullptr));
    EXPECT_TRUE(view->IsFacingRight());
    Step();
    EXPECT_NE(view->body->localScale().x, 1.0f) << "the body is squashed after the hit";

    // The move ends on a diagonal: the vertical stop wins the tie.
    Engine::Discard(projectile->onEndMove->Invoke(projectile, nullptr));
    Step();
    EXPECT_TRUE(InState(animator, "StopUp"));
    EXPECT_TRUE(view->emptyHand->activeSelf());
    EXPECT_FALSE(view->fullHand->activeSelf());

    // Knocked out: the dead flag holds the pose and the stars come out and circle.
    Ref<DM::AvatarKnockoutStars> stars = avatar->GetComponentInChildren<DM::AvatarKnockoutStars>(true);
    ASSERT_TRUE(stars);
    EXPECT_FALSE(stars->gameObject()->activeSelf()) << "no stars while the avatar stands";
    Engine::FireAndForget(avatar->entity()->Die({}, false, true, true, nullptr));
    StepUntil([&stars] { return stars->gameObject()->activeSelf(); }, 30);
    ASSERT_TRUE(stars->gameObject()->activeSelf()) << Dump(log);
    EXPECT_TRUE(animator->GetBool(AvatarView::ParameterId(AvatarView::Dead)));
    ASSERT_EQ(stars->stars.size(), 3u);
    ASSERT_EQ(stars->angles.size(), 3u);
    Step();
    const float before = stars->angles[0];
    Step(15);  // a quarter turn at the shipped speed of a turn a second
    EXPECT_TRUE(InState(animator, "KnockedOut"));
    const float after = stars->angles[0];
    EXPECT_NEAR(std::fmod(after - before + 360.0f, 360.0f), 90.0f, 0.01f);
    // Each star rides the squashed circle at its own angle.
    for (std::size_t i = 0; i < stars->stars.size(); ++i) {
        const float radians = stars->angles[i] * 3.14159265f / 180.0f;
        const Engine::Vector3 p = stars->stars[i]->localPosition();
        EXPECT_NEAR(p.x, std::sin(radians) * stars->radius, 0.01f) << i;
        EXPECT_NEAR(p.y, std::cos(radians) * stars->radius * stars->yScale, 0.01f) << i;
    }

    EndTurnsUntilResults(sword, 20000);
    ASSERT_TRUE(EndData()) << Dump(log);
    EXPECT_EQ(final.end, EndCondition::PlayerDied);
    EXPECT_EQ(log.ErrorCount(), 0) << Dump(log);
}

} // namespace
} // namespace FightFlowTests
