// Movement effects hooked straight onto a real shot's events, flying through
// walls built in code: speed changes compound, a stop keeps the incoming
// direction, and a wrap carries the shot on from the opposite side.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/battle/ability/ModifySpeedEffect.h"
#include "game/battle/ability/StopMovingEffect.h"
#include "game/battle/ability/WrapArenaEffect.h"
#include "game/battle/fight/Arena.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/projectile/ProjectileFixture.h"

namespace ShotEffectTests {
namespace {

using namespace ProjectileTests;

// No effect here is bound to an ability. Each one sits alone on its own object and is either added
// to a shot's event or called directly, so a test sees only what the handler does with its
// arguments.
class FlyingShotTest : public ProjectileTest {
protected:
    // The base set-up runs first, then the fight and its arena are put on one object and joined by
    // hand through fight->arena. With the centre at the origin, the edges lie at x = -500 and 500
    // and at y = -400 and 400, which the wrap tests rely on.
    void SetUp() override {
        ProjectileTest::SetUp();
        Ref<GameObject> go = GameObject::New<DM::FightManager, DM::Arena>("Fight");
        fight = go->GetComponent<DM::FightManager>();
        fight->arena = go->GetComponent<DM::Arena>();
        fight->arena->size(1000.0f);  // 1000 x 800
    }
    template <class E>
    static Ref<E> Effect() {
        // The template keyword is required because the type of New<E>'s result depends on E.
        // Without it the compiler reads the following < as a comparison.
        return GameObject::New<E>("Effect")->template GetComponent<E>();
    }
    static std::shared_ptr<ImpactRecord> ImpactAt(const Ref<Projectile>& shot, Vector2 pre) {
        // Both the outgoing direction and the normal are -pre, so the record describes a head-on
        // hit at the shot's present position. Place the shot before calling this.
        return std::make_shared<ImpactRecord>(shot, Vector2(Here(shot)), pre, -pre, -pre, 0, false, false, false);
    }

    Ref<DM::FightManager> fight;
};

TEST_F(FlyingShotTest, ASpeedChangeOnEveryStepCompoundsAndShortensTheNextStep) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 5, 1000.0f);  // 25 units a frame at first
    Ref<DM::ModifySpeedEffect> faster = Effect<DM::ModifySpeedEffect>();
    // Doubling keeps the expected factor easy to check: five recorded steps give 2^5 = 32.
    faster->multiplier = 2.0f;
    shot->onTakeStep->Add(Projectile::TakeStepEvent::AsyncHandler(faster.get(), &DM::ModifySpeedEffect::OnProjectileTakeStep));
    auto recorder = ShotRecorder::Watch(shot);
    std::vector<int> stepFrames;
    // The lambda holds stepFrames by reference, so the vector has to outlive every step the shot
    // takes.
    recorder->onStep = [&](int32_t) { stepFrames.push_back(Engine::Time::frameCount()); };

    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    // Three frames give the two gaps compared below. An ASSERT is needed because stepFrames[2]
    // would be out of range on a shorter flight.
    ASSERT_GE(stepFrames.size(), 3u);
    EXPECT_FLOAT_EQ(shot->speedMultiplier, std::pow(2.0f, static_cast<float>(stepFrames.size())))
        << "each step doubles the factor again";
    // The first gap is flown after one doubling, at factor 2, and the second after two, at factor
    // 4.
    EXPECT_LT(stepFrames[2] - stepFrames[1], stepFrames[1] - stepFrames[0]) << "the faster shot needs fewer frames";
}

TEST_F(FlyingShotTest, AStopOnAWallBounceEndsTheFlightFacingTheIncomingDirection) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 10, 4000.0f);
    Wall("Right", Vector2(300, 0), Vector2(100, 1000));  // face at x = 250
    Ref<DM::StopMovingEffect> stop = Effect<DM::StopMovingEffect>();
    shot->onImpact->Add(Projectile::ImpactEvent::AsyncHandler(stop.get(), &DM::StopMovingEffect::OnProjectileImpact));
    auto recorder = ShotRecorder::Watch(shot);

    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    ASSERT_EQ(recorder->impacts.size(), 1u);
    // The shot began with ten steps and moved fewer than three, so a count of zero comes from the
    // effect and not from a used-up range.
    EXPECT_EQ(shot->stepsRemaining, 0);
    EXPECT_LT(shot->stepsMoved, 3) << "the shot went no further than the wall";
    // A plain bounce off this wall would leave x at -1. A value of 1 shows that the effect put the
    // incoming direction back.
    EXPECT_FLOAT_EQ(shot->moveDir.x, 1.0f);
    EXPECT_FLOAT_EQ(shot->moveDir.y, 0.0f);
    EXPECT_LT(Here(shot).x, 250.0f);
}

TEST_F(FlyingShotTest, AWrapAtTheRightWallCarriesTheShotOnFromTheLeftEdge) {
    Ref<Projectile> shot = MakeShot(Vector2(300, 0), 4, 4000.0f);
    // Centre 550 less half the width of 100 puts the wall's face exactly on the arena edge, so the
    // hit happens where a wrap applies.
    Wall("Right", Vector2(550, 0), Vector2(100, 1000));  // the arena's right edge, x = 500
    Ref<DM::WrapArenaEffect> wrap = Effect<DM::WrapArenaEffect>();
    shot->onImpact->Add(Projectile::ImpactEvent::AsyncHandler(wrap.get(), &DM::WrapArenaEffect::OnProjectileImpact));
    auto recorder = ShotRecorder::Watch(shot);

    Task<> flight = AimAndShoot(shot, Vector2(1, 0));
    Finish(flight);

    ASSERT_EQ(recorder->impacts.size(), 1u) << "nothing stands on the left";
    EXPECT_FLOAT_EQ(shot->moveDir.x, 1.0f) << "the bounce was undone";
    // The shot starts at x = 300 and flies right, so a negative x can only be reached by the jump
    // to the other side. The lower bound below shows that it stayed inside the arena.
    EXPECT_LT(Here(shot).x, 0.0f) << "the rest of the flight ran from the left side";
    EXPECT_GT(Here(shot).x, -500.0f);
}

// The cases cover the x axis alone, both axes, the y axis alone and neither. From (495, 100)
// heading right, only the x edge at 500 is close ahead, so x flips to -495 and y stays 100. From
// (495, 395) on the diagonal both edges are passed and both signs flip.
TEST_F(FlyingShotTest, AWrapMirrorsOnlyTheAxesWhoseEdgeTheProbePasses) {
    struct Case {
        Vector2 at;
        Vector2 incoming;
        Vector2 placed;
    };
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {Vector2(495, 100), Vector2(1, 0), Vector2(-495, 100)},
        {Vector2(495, 395), Vector2(d, d), Vector2(-495, -395)},
        {Vector2(-20, -395), Vector2(0, -1), Vector2(-20, 395)},
        {Vector2(-100, 50), Vector2(1, 0), Vector2(-100, 50)},  // far from the edges: only the direction changes
    };
    Ref<DM::WrapArenaEffect> wrap = Effect<DM::WrapArenaEffect>();
    for (const Case& c : cases) {
        Ref<Projectile> shot = MakeShot(c.at, 1, 1000.0f);
        // The effect must turn this reversed direction back to the incoming one in each case,
        // including the last, where the position does not change.
        shot->moveDir = -c.incoming;  // as the bounce left it
        Task<> done = wrap->OnProjectileImpact(shot, ImpactAt(shot, c.incoming), nullptr);
        ASSERT_TRUE(done.IsCompletedSuccessfully());
        EXPECT_EQ(Point(Here(shot)), Point(c.placed)) << "from " << Point(c.at);
        EXPECT_EQ(Point(shot->moveDir), Point(c.incoming));
        EXPECT_EQ(shot->transform()->position().z, 0.0f);
    }
}

// Each handler reports a missing argument through the task it returns. The call itself does not
// throw, so the checks look at IsFaulted.
TEST_F(FlyingShotTest, MissingArgumentsFaultOrAreToleratedAsEachEffectExpects) {
    Ref<Projectile> shot = MakeShot(Vector2(0, 0), 3, 1000.0f);
    Ref<DM::WrapArenaEffect> wrap = Effect<DM::WrapArenaEffect>();
    EXPECT_TRUE(wrap->OnProjectileImpact(shot, nullptr, nullptr).IsFaulted());
    Ref<DM::ModifySpeedEffect> speed = Effect<DM::ModifySpeedEffect>();
    EXPECT_TRUE(speed->OnProjectilePierce(Ref<Projectile>(), nullptr, nullptr).IsFaulted());

    // No projectile: nothing; no impact: stopped, direction kept.
    Ref<DM::StopMovingEffect> stop = Effect<DM::StopMovingEffect>();
    EXPECT_TRUE(stop->OnAbilityStart().IsCompletedSuccessfully());
    // A direction unlike the x-axis shots above makes it visible that a stop without an impact
    // record leaves moveDir alone.
    shot->moveDir = Vector2(0, 1);
    EXPECT_TRUE(stop->OnProjectileTakeStep(shot, 1, nullptr).IsCompletedSuccessfully());
    EXPECT_EQ(shot->stepsRemaining, 0);
    EXPECT_EQ(Point(shot->moveDir), Point(Vector2(0, 1)));
}

} // namespace
} // namespace ShotEffectTests
