// The avatar's part in a fight: joining, the enabled list, the turn, damage
// feedback, death and the advantage intro.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "game/battle/ability/DamageRecord.h"
#include "game/battle/avatar/PlayerStatModifier.h"
#include "game/battle/fight/World.h"
#include "game/core/KeShake.h"
#include "game/core/KeStamp.h"
#include "game/core/KeStampManager.h"
#include "game/core/ShakeDefinition.h"
#include "game/core/WorldCamera.h"
#include "support/battle/WeaponViewControllerDouble.h"
#include "AvatarFixture.h"

namespace AvatarTests {
namespace {

using DM::AvatarPhase;
using Testing::WeaponViewControllerDouble;

// Drives an avatar through a fight and checks what other objects see of it: resources, stats,
// event slots, the program-wide enabled list, stamps, shakes, the clock and the fight's end
// condition. Tasks the tests hold open, or a clock moved only by stepping, let them look at an
// action halfway through as well as at its end. Tests of damage and death build on a second
// fixture that adds a scene around an avatar already joined to the fight. Joining has to come
// before damage or a turn, because the join is what fills the resources.
class AvatarFightTest : public AvatarTest {};

TEST_F(AvatarFightTest, JoiningGivesFreshResourcesAndStatsEveryTime) {
    Ref<Avatar> avatar = MakeAvatar();
    avatar->startingHealth = 4;
    std::shared_ptr<DM::Resource> health = avatar->entity()->health();
    // A maximum-change handler that never finishes: the join does not wait for it.
    Engine::TaskCompletionSource<> held;
    // The handler hands out a task that stays pending until the last line of the test. If
    // JoinFight awaited its SetMax, the checks right after the call would see an unfinished join.
    health->onMaxChange->Add(DM::Resource::MaxChangeEvent::AsyncHandler::Bind(
        &held, [&held](int32_t, int32_t) { return held.GetTask(); }));
    // The avatar's view holds slots of its own from its wake; the fight's come after them.
    const int viewDamaged = avatar->entity()->onDamaged->callbacks.Count();
    // These counts are baselines. Later checks are made relative to them, so they hold however
    // many slots the view registers.
    const int viewDie = avatar->entity()->onDie->callbacks.Count();

    avatar->JoinFight();
    EXPECT_EQ(health->max(), 4);
    EXPECT_EQ(health->amount(), 4) << "the unawaited SetMax has set the amount when JoinFight returns";
    EXPECT_EQ(Indicator(avatar)->hides, 1);
    EXPECT_EQ(avatar->actions()->amount(), 2);
    EXPECT_EQ(avatar->actions()->max(), 2);
    EXPECT_TRUE(avatar->actions()->canGoPastMax());
    EXPECT_EQ(avatar->ammo()->amount(), 3);
    EXPECT_EQ(avatar->ammo()->max(), 3);
    EXPECT_TRUE(avatar->ammo()->canGoPastMax());
    EXPECT_EQ(avatar->charge()->amount(), 0);
    EXPECT_EQ(avatar->charge()->max(), 50);
    EXPECT_FALSE(avatar->charge()->canGoPastMax());
    ASSERT_EQ(avatar->aimedProjectiles.Count(), 1);
    EXPECT_EQ(avatar->aimedProjectiles[0], avatar->projectile());

    // Kept so that the stat after the second join can be compared with it by identity. The
    // modifier added next would carry over if the join reused the object.
    auto firstDamage = avatar->damage();
    avatar->damage()->AddModifier(std::make_shared<DM::PlayerStatModifier>(3));
    // Moves both resources off their joining values, actions from 2 to 0 and charge from 0 to 20,
    // so the second join has something to reset.
    Task<bool> spent = avatar->actions()->Lose(2);
    Task<bool> gained = avatar->charge()->Gain(20);
    // Emptied by hand, so the one entry found after the second join must have been put there by
    // that join. This does not show what a join does with a list that is still filled.
    avatar->aimedProjectiles.Clear();

    avatar->JoinFight();
    EXPECT_EQ(avatar->actions()->amount(), 2);
    EXPECT_EQ(avatar->charge()->amount(), 0);
    EXPECT_NE(avatar->damage(), firstDamage) << "new stats at every join";
    EXPECT_EQ(avatar->damage()->modifiers.Count(), 0);
    // With no modifier in place, Calculate returns its input, so 5 must come back as 5 from each
    // of the four stats.
    for (const auto& stat : {avatar->avatarSteps(), avatar->projectileSteps(), avatar->essenceActivations(),
                             avatar->pickupRadius()})
        EXPECT_EQ(stat->Calculate(5), 5);
    EXPECT_EQ(avatar->aimedProjectiles.Count(), 1);
    // One handler per join: two joins without a leave between them give the baseline plus 2. Code
    // that joins again has to allow for both handlers being registered.
    EXPECT_EQ(avatar->entity()->onDamaged->callbacks.Count(), viewDamaged + 2) << "every join adds the handlers again";
    EXPECT_EQ(avatar->entity()->onDie->callbacks.Count(), viewDie + 2);

    // Two leaves answer the two joins.
    avatar->LeaveFight();
    avatar->LeaveFight();
    const auto& damaged = avatar->entity()->onDamaged->callbacks;
    const auto& died = avatar->entity()->onDie->callbacks;
    // Starts at the baseline index, so the view's own slots are not looked at. Removal is read
    // from each slot's flag, since a removed slot may still be in the list.
    for (int i = viewDamaged; i < damaged.Count(); ++i) EXPECT_TRUE(damaged[i].isRemoved());
    for (int i = viewDie; i < died.Count(); ++i) EXPECT_TRUE(died[i].isRemoved());
    // Completes the task the handler gave out while the source it refers to is still in scope.
    held.SetResult();
}

// Neither avatar joins a fight here, so being listed depends on being enabled and not on joining.
// The count of 2 relies on the fixture having cleared the static list first.
TEST_F(AvatarFightTest, TheEnabledListFollowsEnablingProgramWide) {
    Ref<Avatar> first = MakeAvatar("First");
    Ref<Avatar> second = MakeAvatar("Second");
    EXPECT_EQ(Avatar::enabledAvatars().Count(), 2);
    first->gameObject()->SetActive(false);
    ASSERT_EQ(Avatar::enabledAvatars().Count(), 1);
    EXPECT_EQ(Avatar::enabledAvatars()[0], second);
    first->gameObject()->SetActive(true);
    EXPECT_EQ(Avatar::enabledAvatars()[1], first) << "re-enabled avatars go to the end";
    // Destroys at once, so the list can be checked without stepping a frame.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(second->gameObject()));
    ASSERT_EQ(Avatar::enabledAvatars().Count(), 1);
    EXPECT_EQ(Avatar::enabledAvatars()[0], first);
}

TEST_F(AvatarFightTest, ATurnRunsTheControllerBetweenTheIndicatorsShowAndHide) {
    Ref<Avatar> avatar = JoinedAvatar();
    Ref<WeaponViewControllerDouble> controller =
        GameObject::New<WeaponViewControllerDouble>("Controller")->GetComponent<WeaponViewControllerDouble>();
    avatar->weapon(controller);
    Engine::TaskCompletionSource<> turn;
    // The turn stays open until the test sets its result, which makes the state in the middle of a
    // turn observable.
    controller->turn = [&turn] { return turn.GetTask(); };
    std::vector<std::string> seen;
    int tag = 0;
    // Records the phase and the controller's turn count at the moment of the event. The comparison
    // below then proves both that it fired once and that it came before the phase change and the
    // controller's turn.
    avatar->onResolveTurn->Add(Avatar::PlainEvent::SyncHandler::Bind(&tag, [&] {
        seen.push_back(std::string("turn announced while ") +
                       (avatar->phase() == AvatarPhase::Idle ? "idle" : "busy") + ", controller turns " +
                       std::to_string(controller->turns));
    }));

    Task<> resolving = avatar->ResolveTurn();
    EXPECT_EQ(seen, (std::vector<std::string>{"turn announced while idle, controller turns 0"}));
    EXPECT_TRUE(avatar->isResolvingTurn());
    EXPECT_TRUE(Indicator(avatar)->shown);
    // Finishing the controller's task resumes ResolveTurn within this call: the task is expected
    // to be complete on the next line, with no step between.
    turn.SetResult();
    EXPECT_TRUE(resolving.IsCompletedSuccessfully());
    EXPECT_EQ(avatar->phase(), AvatarPhase::Idle);
    EXPECT_FALSE(Indicator(avatar)->shown);
}

TEST_F(AvatarFightTest, AFailedTurnLeavesThePhaseAndTheIndicatorAsTheyWere) {
    Ref<Avatar> avatar = JoinedAvatar();
    // No controller is set yet. The error is stored in the returned task and does not leave the
    // call itself; it surfaces when Result is read.
    Task<> withoutController = avatar->ResolveTurn();
    EXPECT_TRUE(withoutController.IsFaulted());
    EXPECT_THROW(withoutController.Result(), Engine::NullReferenceException);

    Ref<WeaponViewControllerDouble> controller =
        GameObject::New<WeaponViewControllerDouble>("Controller")->GetComponent<WeaponViewControllerDouble>();
    avatar->weapon(controller);
    controller->turn = [] { return Engine::FromException(Engine::InvalidOperationException("turn broke")); };
    Task<> failing = avatar->ResolveTurn();
    EXPECT_TRUE(failing.IsFaulted());
    // The return to Idle and the hiding of the indicator belong to a turn that succeeds. When the
    // controller's task faults, both stay as they were during the turn, so a caller cannot count
    // on an idle avatar after a failure.
    EXPECT_EQ(avatar->phase(), AvatarPhase::ResolvingTurn);
    EXPECT_TRUE(Indicator(avatar)->shown);
}

// The battle scene's pieces that damage feedback uses: a fight with its arena,
// the game manager, a world camera with a shake, and the game clock.
class DamageFeedbackTest : public AvatarTest {
protected:
    // The base set-up goes first because it resets the world clock and installs the settings. The
    // avatar joins last, when the fight, world and camera exist. The amplitudes 1 and 10 differ so
    // that an offset tells which definition was played.
    void SetUp() override {
        AvatarTest::SetUp();
        fight = MakeFight(2000.0f);
        GameObject::New<DM::GameManager>("Game");
        GameObject::New<DM::World>("World");
        Ref<GameObject> camera = GameObject::New<DM::WorldCamera>("Camera");
        Ref<GameObject> rig = GameObject::New<DM::KeShake>("Shake");
        rig->transform()->SetParent(camera->transform());
        shake = rig->GetComponent<DM::KeShake>();
        damageShake = MakeShake(1.0f);
        blockShake = MakeShake(10.0f);
        avatar = JoinedAvatar();
        avatar->damageShake = Ref<DM::ShakeDefinition>(damageShake);
        avatar->blockShake = Ref<DM::ShakeDefinition>(blockShake);
    }

    // A one-frame shake whose sine stands at its peak now, so its offset is
    // its amplitude times the intensity.
    std::shared_ptr<DM::ShakeDefinition> MakeShake(float amplitude) {
        auto made = Engine::ScriptableObject::CreateInstance<DM::ShakeDefinition>();
        made->duration = 0.0f;
        made->amplitude = amplitude;
        made->frequency = 1.0f;
        return made;
    }
    // Picks the seed so that seed plus current time is about π/2, where the sine is 1. Call it in
    // the same frame as the damage, as a later time would move the sine off its peak. Old offsets
    // are dropped so that only new shakes are counted.
    void PeakShakeNow() {
        shake->seedX = 1.5707964f - Engine::Time::time();
        shake->offsets.clear();
    }
    // Searches from the back of the list and skips empty entries and stamps not in use. Returns an
    // empty reference when none is showing, which the tests use to assert that there was no
    // feedback.
    Ref<DM::KeStamp> LastStamp() const {
        auto& stamps = DM::KeStampManager::I()->stamps;
        for (auto it = stamps.rbegin(); it != stamps.rend(); ++it)
            if (*it && (*it)->inUse) return *it;
        return {};
    }

    Ref<DM::FightManager> fight;
    Ref<DM::KeShake> shake;
    std::shared_ptr<DM::ShakeDefinition> damageShake;
    std::shared_ptr<DM::ShakeDefinition> blockShake;
    Ref<Avatar> avatar;
};

TEST_F(DamageFeedbackTest, DamageThatGetsThroughStampsShakesAndFreezesTheClock) {
    PeakShakeNow();
    Task<std::shared_ptr<DM::DamageRecord>> hit = avatar->entity()->Damage(2, {}, nullptr, false, 0);
    Ref<DM::KeStamp> stamp = LastStamp();
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->text()->text(), "-2");
    EXPECT_EQ(stamp->text()->color(), Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    Vector3 at = stamp->transform()->position();
    // The avatar was never moved from the origin, so the length of the stamp's position is its
    // distance. The direction is random, hence only the length is checked.
    EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y), 50.0f, 0.01f) << "a random spot 50 units from the avatar";
    ASSERT_EQ(shake->offsets.size(), 1u);
    // Amplitude 1 times damage 2 gives an offset of 2.
    EXPECT_NEAR(shake->offsets[0].x, 2.0f, 1e-3f) << "the damage shake, at the damage's intensity";
    EXPECT_TRUE(DM::World::isFrozen()) << "a short hit pause of the game clock";
    EXPECT_FALSE(hit.IsCompleted()) << "the damage waits for the pause";
    // A single step is enough to end the pause, and the damage task completes with it.
    Step();
    EXPECT_FALSE(DM::World::isFrozen());
    ASSERT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(avatar->entity()->health()->amount(), 1);
}

TEST_F(DamageFeedbackTest, AbsorbedDamageStampsTheBlockWithoutAPause) {
    // A block of 5 covers the whole hit of 2, so no damage gets through.
    Task<bool> blocked = avatar->entity()->block()->Gain(5);
    PeakShakeNow();
    Task<std::shared_ptr<DM::DamageRecord>> hit = avatar->entity()->Damage(2, {}, nullptr, false, 0);
    ASSERT_TRUE(hit.IsCompletedSuccessfully()) << "nothing to wait for";
    Ref<DM::KeStamp> stamp = LastStamp();
    ASSERT_TRUE(stamp);
    EXPECT_EQ(stamp->text()->text(), "Blocked");
    EXPECT_EQ(stamp->text()->color(), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
    ASSERT_EQ(shake->offsets.size(), 1u);
    // Amplitude 10 times 2 gives 20. The intensity is the 2 of the attack, not the 0 that reached
    // health.
    EXPECT_NEAR(shake->offsets[0].x, 20.0f, 1e-3f) << "the block shake, at the attack's intensity";
    EXPECT_FALSE(DM::World::isFrozen());
}

TEST_F(DamageFeedbackTest, NoFeedbackOnceTheAvatarIsNoLongerAlive) {
    // Disabling the entity is what makes the avatar count as no longer alive; its health is left
    // untouched. The damage call must still complete.
    avatar->entity()->enabled(false);
    Task<std::shared_ptr<DM::DamageRecord>> hit = avatar->entity()->Damage(1, {}, nullptr, false, 0);
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_FALSE(LastStamp());
    EXPECT_TRUE(shake->offsets.empty());
    EXPECT_FALSE(DM::World::isFrozen());
}

TEST_F(DamageFeedbackTest, AMissingShakeDefinitionOnlyCostsTheShake) {
    avatar->damageShake = nullptr;
    Task<std::shared_ptr<DM::DamageRecord>> hit = avatar->entity()->Damage(1, {}, nullptr, false, 0);
    EXPECT_TRUE(LastStamp());
    EXPECT_TRUE(shake->offsets.empty());
    // The hit pause still applies without a shake, so the task is checked after a step.
    Step();
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
}

TEST_F(DamageFeedbackTest, DeathEndsTheFightOutsideTutorials) {
    struct Case {
        const char* name;
        bool tutorial;
        DM::EndCondition expected;
    };
    for (const Case c : {Case{"a normal fight", false, DM::EndCondition::PlayerDied},
                         Case{"a tutorial fight", true, DM::EndCondition::None}}) {
        // The first case leaves PlayerDied behind, and without this reset the tutorial case would
        // read that old value.
        fight->endCondition(DM::EndCondition::None);
        // What marks a tutorial is that the reference is set. The fight itself serves as the
        // object, since the test needs nothing from it.
        fight->tutorial = c.tutorial ? Ref<Engine::MonoBehaviour>(fight) : Ref<Engine::MonoBehaviour>();
        // Each case needs an avatar that has not died yet. The fixture's own avatar is still
        // alive, so one death is enough to end the fight.
        Ref<Avatar> dying = JoinedAvatar("Dying");
        Task<> died = dying->entity()->Die({}, false, true, false, nullptr);
        EXPECT_TRUE(died.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(fight->endCondition(), c.expected) << c.name;
    }
}

TEST(AvatarViewTest, TheEightParametersAreHashedFromTheirFixedNames) {
    const std::vector<std::string> names = {"LeaveOverlapStart", "Recover",  "LeaveOverlapStop", "Dead",
                                            "StopSide",          "StopUp",   "StopDown",         "StartMove"};
    // The list is in the order of the enum's values, so reordering either the enum or the name
    // table breaks the match.
    for (int32_t i = 0; i < DM::AvatarView::kParameterCount; ++i) {
        const auto parameter = static_cast<DM::AvatarView::Parameter>(i);
        EXPECT_EQ(DM::AvatarView::parameterNames[static_cast<size_t>(i)], names[static_cast<size_t>(i)]);
        EXPECT_EQ(DM::AvatarView::ParameterId(parameter), Engine::Animator::StringToHash(names[static_cast<size_t>(i)]));
    }
    // The valid values are 0 to 7, so 8 is the first one past the end and must throw instead of
    // reading beyond the table.
    EXPECT_THROW(DM::AvatarView::ParameterId(static_cast<DM::AvatarView::Parameter>(8)),
                 Engine::ArgumentOutOfRangeException);
}

// An animator that shows the intro's two triggers as states: Idle, Moving after
// the start-move trigger, Stopped after the side-stop trigger.
std::shared_ptr<Engine::AnimatorController> IntroController() {
    auto controller = Engine::AnimatorController::New("Avatar");
    const char* start = DM::AvatarView::parameterNames[DM::AvatarView::StartMove];
    const char* stop = DM::AvatarView::parameterNames[DM::AvatarView::StopSide];
    controller->AddParameter(start, Engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter(stop, Engine::AnimatorControllerParameterType::Trigger);
    auto& layer = controller->AddLayer("Base Layer");
    // A transition names its target before that state has been added, so targets are given by name
    // and may come later. Stopped can be entered only from Moving, so reaching it takes both
    // triggers.
    layer.AddState("Idle").AddTransition("Moving").AddCondition(Engine::AnimatorConditionMode::If, 0.0f, start);
    layer.AddState("Moving").AddTransition("Stopped").AddCondition(Engine::AnimatorConditionMode::If, 0.0f, stop);
    layer.AddState("Stopped");
    return controller;
}

TEST_F(AvatarFightTest, TheAdvantageIntroTweensWithItsEaseBetweenTheViewsTriggers) {
    struct Case {
        const char* name;
        Engine::Ease ease;
        float halfway;  // x after half the duration, of 300
    };
    // Halfway through, the linear ease gives 0.5 × 300 = 150 and the quadratic one 0.5² × 300 =
    // 75. An ease that was ignored would fail the second case.
    for (const Case c : {Case{"linear", Engine::Ease::Linear, 150.0f}, Case{"in-quad", Engine::Ease::InQuad, 75.0f}}) {
        auto controller = IntroController();
        Ref<Avatar> avatar = JoinedAvatar();
        Ref<Engine::Animator> animator = avatar->view()->animator;
        animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        avatar->introDuration = 0.5f;
        avatar->introEase = c.ease;

        Task<> intro = avatar->PlayAdvantageIntro(Vector2(300.0f, 0.0f));
        // Fifteen steps of 1/60 s make 0.25 s, half of the 0.5 s duration.
        Step(15);
        EXPECT_NEAR(Position(avatar).x, c.halfway, 0.5f) << c.name;
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Moving")) << c.name;
        EXPECT_FALSE(intro.IsCompleted()) << c.name;
        StepUntil([&] { return intro.IsCompleted(); }, 30);
        ASSERT_TRUE(intro.IsCompletedSuccessfully()) << c.name;
        // Compared exactly, unlike the halfway point: the tween has to end on the target itself.
        EXPECT_EQ(Position(avatar), Vector2(300.0f, 0.0f)) << c.name;
        // The animator needs one more frame to act on the stop trigger set at the end of the
        // intro.
        Step();
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Stopped")) << c.name;
        Engine::Object::DestroyImmediate(Ref<Engine::Object>(avatar->gameObject()));
    }
}

} // namespace
} // namespace AvatarTests
