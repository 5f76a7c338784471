// The avatar's view: facing, the stop triggers, the hands, the squash and
// stretch spring, the push-out and death parameters, all driven through the
// events the view hooks.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "game/battle/ability/AimData.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/fight/MovePath.h"
#include "game/battle/fight/World.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "PresentationFixture.h"

namespace PresentationTests {
namespace {

using AvatarTests::AvatarTest;
using DM::AvatarView;

// Folds the Euler angle into the range above -180 up to 180, so 270 reads as -90 while 180 stays
// 180. The tests can then compare against signed angles with a plain tolerance.
float ZOf(Engine::Quaternion q) {
    float z = q.eulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
}

// An avatar whose view has a body with an upright child, an aim pivot, both
// hands and an animator whose triggers lead to states of their names.
class AvatarViewTest : public AvatarTest {
protected:
    // Builds by hand the hierarchy the view works on: the body, the aim pivot and the two hands
    // are siblings under the view, and the upright child hangs under the body. Turning the body
    // therefore leaves the pivot alone but carries the upright child along, which is why the view
    // has to counter-rotate it.
    void SetUp() override {
        AvatarTest::SetUp();
        avatar = MakeAvatar();
        view = avatar->view();
        projectile = avatar->projectile();
        Ref<GameObject> body = Child("Body", view->transform());
        view->body = body->transform();
        view->counterRotated = Child("Upright", body->transform())->transform();
        view->aimPivot = Child("Pivot", view->transform())->transform();
        view->emptyHand = Child("Empty Hand", view->transform());
        view->fullHand = Child("Full Hand", view->transform());
        // Takes the trigger names from the view's own parameter table, so a parameter added there
        // joins the controller by itself. Dead is left out because it is a bool that keeps its
        // value, and it is handed to the controller in the separate second list.
        for (int32_t i = 0; i < AvatarView::kParameterCount; ++i)
            if (i != AvatarView::Dead) triggers.push_back(AvatarView::parameterNames[static_cast<size_t>(i)]);
        controller = TriggerController(triggers, {AvatarView::parameterNames[AvatarView::Dead]});
        view->animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
    }

    static Ref<GameObject> Child(const char* name, Engine::Transform* parent) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->SetParent(parent, false);
        return go;
    }
    // Lists the states to look for, with the resting state first, and takes the triggers set since
    // the last call. Taking uses them up, so a second call with no event in between gives an empty
    // list; tests rely on that to check one event at a time.
    std::vector<std::string> Triggers() {
        std::vector<std::string> states = triggers;
        states.insert(states.begin(), "Idle");
        std::vector<std::string> seen = TakeTriggers(view->animator, states);
        return seen;
    }
    // Both hand checks also require the other hand to be hidden. If the view showed both or
    // neither, each check would be false, so a test that passes proves exactly one hand is
    // visible.
    bool FullHand() const { return view->fullHand->activeSelf() && !view->emptyHand->activeSelf(); }
    bool EmptyHand() const { return view->emptyHand->activeSelf() && !view->fullHand->activeSelf(); }
    bool Dead() const { return view->animator->GetBool(AvatarView::ParameterId(AvatarView::Dead)); }

    Ref<Avatar> avatar;
    Ref<AvatarView> view;
    Ref<DM::Projectile> projectile;
    std::vector<std::string> triggers;
    std::shared_ptr<Engine::AnimatorController> controller;
};

// A view scale of -1 in x means facing right and +1 facing left. Once mirrored to the left, the
// pivot's angle is the direction's angle minus 180: 180 becomes 0, and 90.01 becomes -89.99.
TEST_F(AvatarViewTest, FacingMirrorsTheViewPastNinetyDegreesAndTurnsThePivotOnlyWhenAsked) {
    // One hundredth of a degree past straight up gives a tiny negative x, the smallest step that
    // should flip the view. Exactly 90 degrees has x = 0 and still counts as right.
    const float justPast = 90.01f * Engine::Mathf::Deg2Rad;
    struct Case {
        const char* name;
        Vector2 direction;
        bool rotatePivot;
        float scaleX;
        float pivotZ;  // the aim pivot's angle afterwards (it starts at 45)
    };
    for (const Case c : {Case{"right", Vector2(1, 0), true, -1.0f, 0.0f},
                         Case{"straight up counts as right", Vector2(0, 1), true, -1.0f, 90.0f},
                         Case{"straight down counts as right", Vector2(0, -1), true, -1.0f, -90.0f},
                         Case{"just past up", Vector2(Engine::Mathf::Cos(justPast), Engine::Mathf::Sin(justPast)),
                              true, 1.0f, -89.99f},
                         Case{"left", Vector2(-1, 0), true, 1.0f, 0.0f},
                         Case{"left without the pivot", Vector2(-1, 0), false, 1.0f, 45.0f}}) {
        // Each case starts from 45 degrees because the case before may have turned the pivot. The
        // last case passes false and expects to find the 45 untouched.
        view->aimPivot->rotation(Engine::Quaternion::Euler(0, 0, 45.0f));
        view->FaceDirection(c.rotatePivot, c.direction);

        const float angle = Kelmo::ZeRere2D::GetAngle(c.direction);
        EXPECT_EQ(view->transform()->localScale(), Vector3(c.scaleX, 1.0f, 1.0f)) << c.name;
        EXPECT_EQ(view->IsFacingRight(), c.scaleX < 0.0f) << c.name;
        // The expected angle is folded the same way as in ZOf, so a direction straight down
        // compares as -90 on both sides, whether it is first given as 270 or not.
        EXPECT_NEAR(ZOf(view->body->localRotation()), angle > 180.0f ? angle - 360.0f : angle, 1e-3f) << c.name;
        // The upright child takes the opposite of the body's angle, which cancels the turn it
        // inherits. The difference between two quaternions is measured here instead of Euler
        // angles, since -180 and 180 describe the same turn.
        EXPECT_TRUE(Engine::Quaternion::Angle(view->counterRotated->localRotation(),
                                              Engine::Quaternion::Euler(0, 0, -angle)) < 0.01f) << c.name;
        EXPECT_NEAR(ZOf(view->aimPivot->rotation()), c.pivotZ, 1e-3f) << c.name;
    }
}

// The larger component of the direction picks the trigger: (-2, 1) has 2 against 1 and stops
// sideways. A tie goes to the vertical, where a positive y means up, so (1, 1) gives StopUp, while
// (0, 0) is a tie without a positive y and gives StopDown.
TEST_F(AvatarViewTest, TheEndOfAMoveSetsTheStopTriggerOfItsDirection) {
    struct Case {
        const char* name;
        Vector2 moveDir;
        const char* expected;
    };
    for (const Case c : {Case{"sideways", Vector2(1, 0), "StopSide"}, Case{"mostly left", Vector2(-2, 1), "StopSide"},
                         Case{"diagonal up: a tie is vertical", Vector2(1, 1), "StopUp"},
                         Case{"diagonal down", Vector2(1, -1), "StopDown"}, Case{"up", Vector2(0, 1), "StopUp"},
                         Case{"no direction", Vector2(0, 0), "StopDown"}}) {
        // The full hand and a nonzero squash are set before each event, so the checks below see a
        // change made by this event and not a state left by the previous case.
        view->ShowFullHand();
        view->squash = 0.4f;
        projectile->moveDir = c.moveDir;

        Task<> ended = projectile->onEndMove->Invoke(projectile, std::make_shared<DM::MovePath>(Vector2(0, 0), c.moveDir));

        EXPECT_TRUE(ended.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(Triggers(), std::vector<std::string>{c.expected}) << c.name;
        EXPECT_TRUE(EmptyHand()) << c.name;
        EXPECT_EQ(view->squash, 0.0f) << c.name;
    }
}

TEST_F(AvatarViewTest, AMoveShowsTheFullHandUntilItsLastStep) {
    auto path = std::make_shared<DM::MovePath>(Vector2(0, 0), Vector2(-1, 0));
    Task<> started = projectile->onStartMove->Invoke(projectile);
    EXPECT_TRUE(started.IsCompletedSuccessfully());
    EXPECT_TRUE(FullHand());
    EXPECT_EQ(Triggers(), std::vector<std::string>{"StartMove"});

    projectile->moveDir = Vector2(-1, 0);
    // With two steps remaining the step merely turns the view: the hand, the triggers and the
    // squash of 0.3 have to stay as they were.
    projectile->stepsRemaining = 2;
    view->squash = 0.3f;
    // Called directly: the avatar's pickup collector also listens to steps.
    view->OnTakeStep(projectile, 1, path);
    EXPECT_TRUE(FullHand());
    EXPECT_TRUE(view->IsFacingRight() == false) << "it turned to face left";
    EXPECT_TRUE(Triggers().empty());
    EXPECT_EQ(view->squash, 0.3f);

    // One step remaining marks the last step. The view already does its stop here, with trigger,
    // empty hand and zero squash, without waiting for the end-of-move event.
    projectile->stepsRemaining = 1;
    view->OnTakeStep(projectile, 2, path);
    EXPECT_TRUE(EmptyHand());
    EXPECT_EQ(Triggers(), std::vector<std::string>{"StopSide"});
    EXPECT_EQ(view->squash, 0.0f);
}

TEST_F(AvatarViewTest, AnImpactSquashesFullyAndFacesIntoTheSurface) {
    auto impact = std::make_shared<DM::ImpactRecord>(projectile, Vector2(0, 0), Vector2(1, 0), Vector2(-1, 0),
                                                     Vector2(-1, 0), 0, false, false, false);
    Task<> hit = projectile->onImpact->Invoke(projectile, impact, nullptr);
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
    // The squash jumps straight to its negative limit. The exact comparison holds because no frame
    // runs between the event and the check, so the spring has not moved it yet.
    EXPECT_EQ(view->squash, -view->maxSquash);
    EXPECT_TRUE(view->IsFacingRight()) << "the normal points left, so it faces right";
}

TEST_F(AvatarViewTest, AnAimWithoutMovementFacesItsDirectionButLeavesThePivotAndEmptiesTheHand) {
    auto aim = std::make_shared<DM::AimData>();
    aim->startPos = Vector2(0, 0);
    aim->direction = Vector2(-1, 0);
    view->aimPivot->rotation(Engine::Quaternion::Euler(0, 0, 45.0f));
    view->ShowFullHand();

    // Equal start and end positions mean the aim leads to no movement. The view still turns left,
    // but the pivot keeps its 45 degrees and the full hand shown above is replaced by the empty
    // one.
    aim->endPos = aim->startPos;
    Task<> still = projectile->onAim->Invoke(aim);
    EXPECT_TRUE(still.IsCompletedSuccessfully());
    EXPECT_FALSE(view->IsFacingRight());
    EXPECT_NEAR(ZOf(view->aimPivot->rotation()), 45.0f, 1e-3f);
    EXPECT_TRUE(EmptyHand());

    // An end position 300 units away makes this a real move, so now the pivot follows the
    // direction and the full hand comes back. Stopping the aim below empties the hand again.
    aim->endPos = Vector2(-300, 0);
    Task<> moving = projectile->onAim->Invoke(aim);
    EXPECT_TRUE(moving.IsCompletedSuccessfully());
    EXPECT_NEAR(ZOf(view->aimPivot->rotation()), 0.0f, 1e-3f) << "180 minus 180";
    EXPECT_TRUE(FullHand());

    Task<> stopped = projectile->onStopAiming->Invoke();
    EXPECT_TRUE(stopped.IsCompletedSuccessfully());
    EXPECT_TRUE(EmptyHand());
}

TEST_F(AvatarViewTest, APushOutEndingWithinFifteenHundredthsOfASecondIsShort) {
    struct Case {
        const char* name;
        int frames;  // of 1/60 s
        const char* expected;
    };
    for (const Case c : {Case{"0.1 s", 6, "Recover"}, Case{"0.2 s", 12, "LeaveOverlapStop"}}) {
        Task<> start = avatar->onLeaveOverlapStart->Invoke();
        EXPECT_TRUE(start.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(Triggers(), std::vector<std::string>{"LeaveOverlapStart"}) << c.name;
        // The stored start time equals the clock exactly, because no frame passes between the
        // event and this line. The frames stepped next are therefore the whole length of the
        // push-out.
        EXPECT_EQ(view->leaveOverlapStartTime, Engine::Time::time()) << c.name;
        Step(c.frames);
        Task<> stop = avatar->onLeaveOverlapStop->Invoke();
        EXPECT_TRUE(stop.IsCompletedSuccessfully()) << c.name;
        EXPECT_EQ(Triggers(), std::vector<std::string>{c.expected}) << c.name;
    }
}

// Dead is a bool and not a trigger, so it stays set until the resurrect event clears it. Coming
// back also sets Recover.
TEST_F(AvatarViewTest, DeathSetsTheBoolAndComingBackClearsItAndRecovers) {
    Task<> died = avatar->entity()->onDie->Invoke(nullptr);
    EXPECT_TRUE(died.IsCompletedSuccessfully());
    EXPECT_TRUE(Dead());

    Task<> back = avatar->entity()->onResurrect->Invoke();
    EXPECT_TRUE(back.IsCompletedSuccessfully());
    EXPECT_FALSE(Dead());
    EXPECT_EQ(Triggers(), std::vector<std::string>{"Recover"});
}

TEST_F(AvatarViewTest, ADisabledViewNoLongerFollowsItsEvents) {
    // Disabling the view unhooks it from the projectile, the entity and the avatar. The events
    // below still complete, but they set no trigger and leave the bool alone.
    view->enabled(false);
    Task<> started = projectile->onStartMove->Invoke(projectile);
    Task<> died = avatar->entity()->onDie->Invoke(nullptr);
    Task<> pushed = avatar->onLeaveOverlapStart->Invoke();
    EXPECT_TRUE(started.IsCompletedSuccessfully() && died.IsCompletedSuccessfully() && pushed.IsCompletedSuccessfully());
    EXPECT_TRUE(Triggers().empty());
    EXPECT_FALSE(Dead());

    // Enabling hooks the view up again without replaying what it missed: the push-out raised
    // meanwhile does not show up, and the next list holds just the new StartMove.
    view->enabled(true);
    Task<> again = projectile->onStartMove->Invoke(projectile);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_EQ(Triggers(), std::vector<std::string>{"StartMove"}) << "hooked once again, not twice";
}

TEST_F(AvatarViewTest, MovingFeedsTheSquashByTheDistanceAndTheBodyStretches) {
    // Zero stiffness and damping switch the spring's own forces off, so the velocity comes from
    // the distance moved alone.
    view->squashStiffness = 0.0f;
    view->squashDamping = 0.0f;
    struct Case {
        const char* name;
        float distance;
    };
    for (const Case c : {Case{"still", 0.0f}, Case{"50 units", 50.0f}, Case{"200 units", 200.0f}}) {
        view->squash = 0.0f;
        view->squashVelocity = 0.0f;
        // This first frame lets the view take the present position as its reference. The second
        // frame then measures just the translation made between the two.
        Step();
        avatar->transform()->Translate(c.distance, 0.0f, 0.0f);
        Step();
        // Each unit moved adds 0.01 to the velocity: 50 units give 0.5, and one frame of 1/60 s
        // turns that into a squash of about 0.0083. The body then becomes wider by this amount and
        // lower by the same amount.
        const float velocity = c.distance * 0.01f;
        EXPECT_FLOAT_EQ(view->squashVelocity, velocity) << c.name;
        EXPECT_NEAR(view->squash, velocity / 60.0f, 1e-6f) << c.name;
        EXPECT_EQ(view->body->localScale(), Vector3(1.0f + view->squash, 1.0f - view->squash, 1.0f)) << c.name;
    }
}

TEST_F(AvatarViewTest, TheSpringActsPerFrameSoAHigherFrameRateSettlesSoonerInRealTime) {
    view->squashStiffness = 0.05f;
    view->squashDamping = 0.3f;
    struct Case {
        double frameTime;
        int frames;  // a tenth of a second
    };
    std::vector<float> left;
    // Each case covers the same tenth of a second, split into 3, 6 or 12 frames. The spring
    // applies its stiffness and damping once per frame, so more frames bring the squash closer to
    // zero in the same time.
    for (const Case c : {Case{1.0 / 30.0, 3}, Case{1.0 / 60.0, 6}, Case{1.0 / 120.0, 12}}) {
        Engine::Time::frameTime(c.frameTime);
        view->squash = -view->maxSquash;
        view->squashVelocity = 0.0f;
        Step(c.frames);
        // The size without its sign is kept, since the spring may swing through zero and what
        // counts is the distance from rest.
        left.push_back(Engine::Mathf::Abs(view->squash));
    }
    // The frame time is static state, so it is put back to the 1/60 s that the frame counts of the
    // other tests are based on.
    Engine::Time::frameTime(1.0 / 60.0);
    EXPECT_GT(left[0], left[1]);
    EXPECT_GT(left[1], left[2]);
}

TEST_F(AvatarViewTest, OvershootingTuningStaysBoundedAndFinite) {
    // The defaults (stiffness and damping 10) overshoot further every frame.
    view->squash = -view->maxSquash;
    view->squashVelocity = 0.0f;
    // Ten seconds of frames let the overshoot build up. Without the caps on velocity and squash
    // the values would keep growing from frame to frame until they left the range of a float.
    Step(600);
    EXPECT_TRUE(std::isfinite(view->squashVelocity));
    EXPECT_LE(Engine::Mathf::Abs(view->squashVelocity), AvatarView::kMaxSquashVelocity);
    EXPECT_LE(Engine::Mathf::Abs(view->squash), view->maxSquash);
}

TEST_F(AvatarViewTest, WhileLeavingAnOverlapEachFrameFacesThePushDirection) {
    GameObject::New<DM::World>("World");
    MakeFight(1000.0f);
    avatar->JoinFight();
    // Blocked all round but to the left.
    Obstacle("Centre", Vector2(0, 0), Vector2(300, 300));
    // Puts obstacles of 300 by 300 on a grid of 300, so neighbours leave no gap between them. The
    // cell to the left stays open, which makes (-1, 0) the one way out.
    for (const Engine::Vector2Int& cell : Kelmo::ZeRere2D::eightDirections)
        if (cell != Engine::Vector2Int(-1, 0)) Obstacle("Cell", Vector2(cell.x * 300.0f, cell.y * 300.0f), Vector2(300, 300));
    // The view starts facing right with its pivot at 45 degrees, the opposite of what the push to
    // the left must bring about, so both checks after the first frame need a real change.
    view->FaceDirection(true, Vector2(1, 0));
    view->aimPivot->rotation(Engine::Quaternion::Euler(0, 0, 45.0f));

    Task<> leaving = avatar->LeaveOverlap();
    ASSERT_EQ(avatar->leaveOverlapDir(), Vector2(-1, 0));
    Step();

    EXPECT_FALSE(view->IsFacingRight());
    EXPECT_NEAR(ZOf(view->aimPivot->rotation()), 0.0f, 1e-3f);
    // The push-out runs over several frames; stepping until its task is done shows that it ends
    // within 60 frames and leaves nothing running when the test returns.
    StepUntil([&] { return leaving.IsCompleted(); }, 60);
    EXPECT_TRUE(leaving.IsCompletedSuccessfully());
}

} // namespace
} // namespace PresentationTests
