// Avatar::LeaveOverlap: the direction search in the grid's order, the push-out
// on the game clock, and the bounded search.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Vector2Int.h"
#include "engine/physics2d/Collider2D.h"
#include "game/battle/fight/World.h"
#include "kelmo/helpers/ZeRere2D.h"
#include "support/LogCapture.h"
#include "support/battle/WeaponViewControllerDouble.h"
#include "AvatarFixture.h"

namespace AvatarTests {
namespace {

using DM::AvatarPhase;

class LeaveOverlapTest : public AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        GameObject::New<DM::World>("World");
        MakeFight(1000.0f);
        avatar = JoinedAvatar();
        // Start and stop share one list, so a stop that came first or was raised twice would show
        // in the comparison.
        avatar->onLeaveOverlapStart->Add(
            Avatar::PlainEvent::SyncHandler::Bind(&events, [this] { events.push_back("start"); }));
        avatar->onLeaveOverlapStop->Add(
            Avatar::PlainEvent::SyncHandler::Bind(&events + 1, [this] { events.push_back("stop"); }));
    }

    // A 3 x 3 grid of 300-unit cells around the origin, every cell blocked
    // except those in the given grid directions.
    void BlockAllBut(const std::vector<Engine::Vector2Int>& open) {
        // The centre block spans -150 to 150 on both axes and each outer cell the next 300 units,
        // for example 150 to 450 on the right. An open cell thus leaves a gap 300 wide, ample for
        // the avatar's circle.
        Obstacle("Centre", Vector2(0, 0), Vector2(300, 300));
        for (const Engine::Vector2Int& cell : Kelmo::ZeRere2D::eightDirections) {
            bool isOpen = false;
            // Compares the cell with the whole list of open ones, so the order in which a test
            // names them has no effect on the layout.
            for (const Engine::Vector2Int& o : open) isOpen = isOpen || (o == cell);
            if (isOpen) continue;
            Obstacle("Cell", Vector2(cell.x * 300.0f, cell.y * 300.0f), Vector2(300, 300));
        }
    }

    // Pushes add 25 units a frame in single precision: compare within a hair.
    static void ExpectAt(Vector2 actual, Vector2 expected, const char* what) {
        // The margin is tiny beside one push of 25 units, so rounding passes while one frame too
        // many or too few still fails.
        EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
        EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    }

    Ref<Avatar> avatar;
    std::vector<std::string> events;
};

TEST_F(LeaveOverlapTest, TheFirstFreeDirectionInGridOrderIsTaken) {
    using V = Engine::Vector2Int;
    struct Case {
        const char* name;
        // Where several cells are open, the expected one is never listed first. A search that
        // followed this list instead of the grid's order would fail those cases.
        std::vector<V> open;
        V expected;
    };
    const std::vector<Case> cases = {
        {"right", {V(1, 0)}, V(1, 0)},
        {"up-right", {V(1, 1)}, V(1, 1)},
        {"up", {V(0, 1)}, V(0, 1)},
        {"up-left", {V(-1, 1)}, V(-1, 1)},
        {"left", {V(-1, 0)}, V(-1, 0)},
        {"only below-left", {V(-1, -1)}, V(-1, -1)},
        {"down", {V(0, -1)}, V(0, -1)},
        {"down-right", {V(1, -1)}, V(1, -1)},
        {"up before below-left", {V(-1, -1), V(0, 1)}, V(0, 1)},
        {"up-left before down-right", {V(1, -1), V(-1, 1)}, V(-1, 1)},
        {"right before everything", {V(0, -1), V(1, 0), V(-1, 0)}, V(1, 0)},
    };
    for (const Case& c : cases) {
        // One avatar serves all the cases, and the one before left it 225 units out, so it has to
        // go back to the middle before the new blocks are laid.
        avatar->transform()->position(Vector3(0, 0, 0));
        BlockAllBut(c.open);
        events.clear();
        Task<> leaving = avatar->LeaveOverlap();
        // Read with no Step since the call: the phase and the direction are both settled before
        // the first wait, and the frames after that just carry out the push.
        EXPECT_EQ(avatar->phase(), AvatarPhase::LeavingOverlap) << c.name;
        const Vector2 expected(static_cast<float>(c.expected.x), static_cast<float>(c.expected.y));
        EXPECT_EQ(avatar->leaveOverlapDir(), expected) << c.name;
        // Nine pushes of 25 make the 225 units, so 60 frames is a generous limit that merely stops
        // a push that never ends. At 200 the circle's edge still touches the block's edge at 150,
        // and touching counts, hence the ninth push. On a diagonal each axis moves the full 25.
        StepUntil([&] { return leaving.IsCompleted(); }, 60);
        ASSERT_TRUE(leaving.IsCompletedSuccessfully()) << c.name;
        // 25 units of push per frame (1000 x 1/60 x 1.5) until the circle of 50
        // touches nothing: 225 units out along the direction.
        ExpectAt(Position(avatar), expected * 225.0f, c.name);
        EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"})) << c.name;
        EXPECT_EQ(avatar->phase(), AvatarPhase::Idle) << c.name;
        // Clear the layout for the next case.
        for (const Ref<Engine::Collider2D>& collider :
             Engine::Physics2D::OverlapCircleAll(Vector2(0, 0), 2000.0f, kOverlapMask))
            Engine::Object::DestroyImmediate(Ref<Engine::Object>(collider->gameObject()));
    }
}

TEST_F(LeaveOverlapTest, NothingToLeaveRaisesNothingButStillTakesAFrame) {
    Task<> leaving = avatar->LeaveOverlap();
    EXPECT_EQ(avatar->phase(), AvatarPhase::LeavingOverlap);
    // Even with nothing in the way the task is not finished on return. Callers can rely on at
    // least one frame passing, but not on a start or stop event.
    EXPECT_FALSE(leaving.IsCompleted());
    Step();
    EXPECT_TRUE(leaving.IsCompletedSuccessfully());
    EXPECT_EQ(avatar->phase(), AvatarPhase::Idle);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(avatar->leaveOverlapDir(), Vector2(0, 0));
}

TEST_F(LeaveOverlapTest, AFrozenClockHoldsThePushInPlace) {
    BlockAllBut({Engine::Vector2Int(1, 0)});
    // Frozen before the call, so the push meets a stopped clock from its very first frame. The
    // state is set on World itself and has to be lifted again below for the push to finish.
    DM::World::Freeze();
    Task<> leaving = avatar->LeaveOverlap();
    Step(5);
    // Exact equality is fine here, since no push has been added and no rounding can have crept in.
    EXPECT_EQ(Position(avatar), Vector2(0, 0)) << "frozen: no move, the loop waits";
    EXPECT_FALSE(leaving.IsCompleted());
    DM::World::Unfreeze();
    StepUntil([&] { return leaving.IsCompleted(); }, 60);
    // The same 225 units as without a freeze: the five frozen frames are not made up for after the
    // thaw.
    ExpectAt(Position(avatar), Vector2(225, 0), "after the thaw");
}

TEST_F(LeaveOverlapTest, APushInsideTheTurnReturnsToTheTurn) {
    BlockAllBut({Engine::Vector2Int(0, -1)});
    Ref<Testing::WeaponViewControllerDouble> controller =
        GameObject::New<Testing::WeaponViewControllerDouble>("Controller")
            ->GetComponent<Testing::WeaponViewControllerDouble>();
    avatar->weapon(controller);
    // Keeps the turn open, so that the end of the push and the end of the turn can be observed
    // separately.
    Engine::TaskCompletionSource<> turnEnd;
    Task<> leaving;
    // The push begins inside the weapon's turn. Its task is kept in a variable outside the lambda,
    // because the turn returns its own task and the test has to follow both.
    controller->turn = [&] {
        leaving = avatar->LeaveOverlap();
        return turnEnd.GetTask();
    };
    Task<> turn = avatar->ResolveTurn();
    EXPECT_EQ(avatar->phase(), AvatarPhase::LeavingOverlap);
    StepUntil([&] { return leaving.IsCompleted(); }, 60);
    // Leaving the overlap restores the phase it interrupted. Going straight to Idle would declare
    // the turn over while the weapon is still busy.
    EXPECT_EQ(avatar->phase(), AvatarPhase::ResolvingTurn);
    turnEnd.SetResult();
    // No Step is needed: completing the weapon's task carries ResolveTurn through to its end
    // within SetResult.
    EXPECT_EQ(avatar->phase(), AvatarPhase::Idle);
}

TEST_F(LeaveOverlapTest, TheSearchStopsAtTheArenasDiagonalAndLeavesTheAvatarInPlace) {
    // Covers -5000 to 5000 on both axes, so no direction gets free before the search reaches its
    // bound. It must then give up with a warning and a zero direction instead of looping forever.
    Obstacle("Wall to wall", Vector2(0, 0), Vector2(10000, 10000));
    // Has to exist before the call, since the warning comes from the search, which runs before
    // LeaveOverlap returns.
    Testing::LogCapture log;
    Task<> leaving = avatar->LeaveOverlap();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(avatar->leaveOverlapDir(), Vector2(0, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"})) << "the stop event follows as after a push";
    Step();
    EXPECT_TRUE(leaving.IsCompletedSuccessfully());
    EXPECT_EQ(Position(avatar), Vector2(0, 0));
    EXPECT_EQ(avatar->phase(), AvatarPhase::Idle);
}

// With a radius of 0, a search that widened by the radius alone would test the same spot forever.
// The least growth of one unit lets it get past the post, whose edges lie at 50, and right is the
// first direction to come free.
TEST_F(LeaveOverlapTest, ASearchWithNoRadiusStillGrowsByAUnitAPass) {
    Task<> shrunk = avatar->projectile()->radius->SetAmount(0);
    Obstacle("Post", Vector2(0, 0), Vector2(100, 100));
    Task<> leaving = avatar->LeaveOverlap();
    EXPECT_EQ(avatar->leaveOverlapDir(), Vector2(1, 0));
    StepUntil([&] { return leaving.IsCompleted(); }, 60);
    ASSERT_TRUE(leaving.IsCompletedSuccessfully());
    // The pushes lead to 25, 50 and 75. At 50 the point lies exactly on the edge and still counts
    // as touching, so it takes the third.
    ExpectAt(Position(avatar), Vector2(75, 0), "a point leaves the post once past its edge");
}

} // namespace
} // namespace AvatarTests
