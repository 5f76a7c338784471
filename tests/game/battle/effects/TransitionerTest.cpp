// The tile transition: held poses while the setup animation moves the
// parents, then the flights to the resting places, written after the frame's
// animation, on engine time.
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Quaternion.h"
#include "game/battle/beast/BeastTileTransitioner.h"
#include "game/battle/beast/TileData.h"
#include "game/battle/fight/World.h"
#include "game/core/SoundController.h"
#include "EffectsFixture.h"

namespace EffectsTests {
namespace {

using DM::BeastTileTransitioner;
using DM::BezierMode;
using DM::TransitionState;
using Engine::AnimationCurve;
using Engine::Quaternion;

// Moves its object in Update, as an animation would before LateUpdate.
class Mover : public Engine::MonoBehaviour {
public:
    // Added once per frame without regard to the frame time, so n steps move the object by exactly
    // n times this vector.
    Vector3 step;
    Quaternion turn = Quaternion::identity();
protected:
    void Update() override {
        transform()->position(transform()->position() + step);
        // The turn is multiplied on the left, so it is applied in world axes. The children swing
        // around the object, which the transitioner has to undo for held tiles.
        transform()->rotation(turn * transform()->rotation());
    }
};

// Builds the chain from root through rig to the tiles. The transitioner sits on the root while
// tests move the rig, so the tiles' parent moves without the tiles being addressed.
class TransitionerTest : public EffectsTest {
protected:
    void SetUp() override {
        EffectsTest::SetUp();
        root = GameObject::New("Beast");
        rig = GameObject::New("Rig");
        rig->transform()->SetParent(root->transform(), false);
        mover = rig->AddComponent<Mover>();
    }
    // Add tiles before calling Transitioner(), which collects them as it wakes.
    Ref<DM::Tile> AddTile(const std::string& name, Vector3 local, DM::TileType type = DM::TileType::Scale) {
        auto tile = MakeTile(name);
        // Passing false keeps the local pose instead of the world pose; the local position set
        // next is then the tile's place in the rig.
        tile->transform()->SetParent(rig->transform(), false);
        tile->transform()->localPosition(local);
        tile->data()->type = type;
        return tile;
    }
    Ref<BeastTileTransitioner> Transitioner(BezierMode mode = BezierMode::Perpendicular) {
        // Wakes now: the tiles' present poses are their resting poses.
        auto t = root->AddComponent<BeastTileTransitioner>();
        t->bezierMode = mode;
        // A maximum delay of 0 lets all flights start together; tests about waiting raise it
        // before the state changes.
        t->maxDelay = 0.0f;
        return t;
    }
    // Poses read back through a turned parent carry float rounding.
    static bool Near(Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-3f; }
    static bool Near(Vector2 a, Vector2 b) { return (a - b).magnitude() < 1e-3f; }
    static Vector2 At(const Ref<DM::Tile>& tile) {
        const Vector3 p = tile->transform()->position();
        return Vector2(p.x, p.y);
    }
    Ref<GameObject> root;
    Ref<GameObject> rig;
    Ref<Mover> mover;
};

TEST_F(TransitionerTest, AnEmptyTransitionerIsDoneAtOnceAndStillPlaysItsSound) {
    auto t = Transitioner();
    t->transitionSound = "event:/beast/tiles";
    EXPECT_TRUE(t->tiles.empty());
    EXPECT_TRUE(t->isDone());
    // Counts matching entries in the sound controller's log. That log is shared and may hold
    // earlier entries, so the test compares with the count taken before.
    const auto plays = [] {
        int n = 0;
        for (const auto& entry : DM::SoundController::I().ReadLog())
            if (entry.text.view().find("event:/beast/tiles") != std::string_view::npos) ++n;
        return n;
    };
    const int before = plays();
    t->SetState(TransitionState::Setup);
    t->SetState(TransitionState::Animating);
    // Even with nothing to fly, the state changes to Idle in the next frame's update and not
    // inside SetState.
    EXPECT_EQ(t->state, TransitionState::Animating);
    EXPECT_EQ(plays(), before + 1);
    Step();
    EXPECT_EQ(t->state, TransitionState::Idle);
}

TEST_F(TransitionerTest, HeldTilesStayPutWhileTheirParentMoves) {
    auto tile = AddTile("A", Vector3(50.0f, 0.0f, 0.0f));
    auto t = Transitioner();
    ASSERT_EQ(t->tiles.size(), 1u);
    // A tile at rest does not count as done: that needs a completed flight.
    EXPECT_FALSE(t->isDone()) << "no flight yet";
    t->SetState(TransitionState::Setup);
    mover->step = Vector3(10.0f, 5.0f, 0.0f);
    mover->turn = Quaternion::Euler(0.0f, 0.0f, 3.0f);
    // By now the rig has moved 200 by 100 units and turned 60 degrees, so a held pose that was
    // merely left alone would be far off.
    Step(20);
    EXPECT_TRUE(Near(At(tile), Vector2(50.0f, 0.0f)));
    EXPECT_TRUE(tile->transform()->rotation() == Quaternion::identity());
    // To stand still in the world under a moving parent, the local pose has to be rewritten.
    EXPECT_NE(tile->transform()->localPosition(), Vector3(50.0f, 0.0f, 0.0f)) << "its local pose follows";
}

TEST_F(TransitionerTest, TilesFlyAlongTheCurveAndSnapExactlyIntoPlace) {
    // The z of 7 shows that flights are planar: the tile is written at z 0 during the flight and
    // at its end.
    auto tile = AddTile("A", Vector3(50.0f, 0.0f, 7.0f));
    auto t = Transitioner(BezierMode::Perpendicular);
    // Thirty frames at 60 frames a second.
    t->duration = 0.5f;
    t->SetState(TransitionState::Setup);
    rig->transform()->position(Vector3(0.0f, 200.0f, 0.0f));
    rig->transform()->rotation(Quaternion::Euler(0.0f, 0.0f, 90.0f));
    // Lets the held pose be written once over the rig's jump before the flight begins.
    Step();
    t->SetState(TransitionState::Animating);
    const auto& entry = t->tiles[0];
    // The resting local position (50, 0), turned 90 degrees, becomes (0, 50), and the rig's shift
    // of 200 makes it (0, 250).
    EXPECT_EQ(entry.endPos, Vector2(0.0f, 250.0f));
    EXPECT_EQ(entry.startPos, Vector2(50.0f, 0.0f));
    // Perpendicular: the full reach to the left of the travel.
    const Vector2 travel = entry.endPos - entry.startPos;
    const Vector2 left = Vector2(-travel.y, travel.x).normalized();
    // The travel is (-50, 250), and twice its length to the left is (-500, -100). Added to the
    // midpoint (25, 125) this puts the control point at (-475, 25).
    EXPECT_EQ(entry.control, (entry.startPos + entry.endPos) / 2.0f + left * (travel.magnitude() * 2.0f));
    EXPECT_EQ(entry.time, 0.0f) << "no delay";

    // Stops one frame short of the end, because on frame 30 rounding decides whether the flight is
    // already over. The two steps after the loop cover both outcomes.
    for (int frame = 1; frame <= 29; ++frame) {
        Step();
        const float p = std::min(1.0f, static_cast<float>(frame) / 30.0f);
        const Vector2 want = BeastTileTransitioner::GetBezierPoint(entry.startPos, entry.control, entry.endPos, p);
        ASSERT_LT((At(tile) - want).magnitude(), 0.05f) << "frame " << frame;
        ASSERT_EQ(tile->transform()->position().z, 0.0f);
        ASSERT_TRUE(tile->transform()->rotation() == Quaternion::Slerp(entry.startRot, entry.endRot, p));
    }
    Step(2);
    EXPECT_TRUE(t->isDone());
    EXPECT_EQ(t->state, TransitionState::Idle);
    EXPECT_TRUE(Near(tile->transform()->position(), Vector3(0.0f, 250.0f, 0.0f)));
    EXPECT_TRUE(tile->transform()->rotation() == Quaternion::Euler(0.0f, 0.0f, 90.0f));
    EXPECT_TRUE(Near(tile->transform()->localPosition(), Vector3(50.0f, 0.0f, 0.0f))) << "its resting place, z 0";
    EXPECT_EQ(tile->transform()->position().z, 0.0f);
}

TEST_F(TransitionerTest, AnOvershootingCurveDoesNotOvershootThePath) {
    auto tile = AddTile("A", Vector3(0.0f, 0.0f, 0.0f));
    auto t = Transitioner(static_cast<BezierMode>(9));  // a straight flight
    // The curve reaches 2 at half time. Used unclamped on this straight path from 0 to 100, it
    // would carry the tile to x 200.
    t->movementCurve = AnimationCurve({Engine::Keyframe(0.0f, 0.0f), Engine::Keyframe(0.5f, 2.0f), Engine::Keyframe(1.0f, 1.0f)});
    t->SetState(TransitionState::Setup);
    rig->transform()->position(Vector3(100.0f, 0.0f, 0.0f));
    Step();
    t->SetState(TransitionState::Animating);
    // The mode's value 9 matches no curved case, so the control point stays at the midpoint and
    // the path is a line.
    EXPECT_EQ(t->tiles[0].control, Vector2(50.0f, 0.0f));
    float furthest = 0.0f;
    for (int i = 0; i < 70; ++i) {
        Step();
        // The furthest point is tracked over the whole flight, since the final position alone
        // would hide an overshoot that came back.
        furthest = std::max(furthest, At(tile).x);
        ASSERT_EQ(At(tile).y, 0.0f);
    }
    EXPECT_LE(furthest, 100.0f);
    EXPECT_TRUE(Near(At(tile), Vector2(100.0f, 0.0f)));
}

TEST_F(TransitionerTest, WaitingTilesAreNotTouchedAndTheFlightIgnoresTheGameClock) {
    auto near = AddTile("Near", Vector3(0.0f, 0.0f, 0.0f));
    auto far = AddTile("Far", Vector3(0.0f, 0.0f, 0.0f));
    auto t = Transitioner(static_cast<BezierMode>(9));
    t->maxDelay = 0.5f;
    // Moved after the transitioner woke, so the resting place stays at the rig's origin while the
    // held start becomes -300. That makes the two distances differ.
    far->transform()->position(Vector3(-300.0f, 0.0f, 0.0f));
    t->SetState(TransitionState::Setup);  // held: near at 0, far at -300
    rig->transform()->position(Vector3(100.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(Near(At(far), Vector2(-300.0f, 0.0f)));
    // Stops the game clock before the flight starts; any progress after this must come from engine
    // time.
    DM::World::Freeze();
    t->SetState(TransitionState::Animating);
    // Near travels 100, far 400: near waits delayCurve(0) = nothing, far the whole 0.5 s.
    EXPECT_EQ(t->tiles[0].time, 0.0f);
    // A delay is stored as negative time that counts up to 0, where the flight begins. Thirty
    // frames are needed here, so the tile is still waiting after the ten below.
    EXPECT_FLOAT_EQ(t->tiles[1].time, -0.5f);
    // A second move of the rig, by 40 in y, separates waiting from holding: a held tile would stay
    // at y 0, while a waiting one goes up with its parent.
    rig->transform()->position(Vector3(100.0f, 40.0f, 0.0f));
    Step(10);
    EXPECT_GT(At(near).x, 0.0f) << "flying although the game clock is frozen";
    EXPECT_TRUE(Near(At(far), Vector2(-300.0f, 40.0f))) << "waiting: its local pose is left alone, so it rides with the parent";
}

TEST_F(TransitionerTest, CoresAndBarriersLeadWhenTheyGoFirst) {
    auto core = AddTile("Core", Vector3(0.0f, 0.0f, 0.0f), DM::TileType::Core);
    auto barrier = AddTile("Barrier", Vector3(10.0f, 0.0f, 0.0f), DM::TileType::Barrier);
    std::vector<Ref<DM::Tile>> scales;
    for (int i = 0; i < 6; ++i) scales.push_back(AddTile("Scale", Vector3(20.0f * static_cast<float>(i), 0.0f, 0.0f)));
    auto t = Transitioner();
    t->maxDelay = 0.3f;
    // Splits the delay in two halves: cores and barriers start within the first 0.15 s, scales
    // between 0.15 and 0.3 s.
    t->delayScalesAfterCoresBarriers = true;
    t->SetState(TransitionState::Setup);
    rig->transform()->position(Vector3(0.0f, 100.0f, 0.0f));  // every tile travels 100: equal keys
    t->SetState(TransitionState::Animating);
    for (const auto& entry : t->tiles) {
        const DM::TileType type = entry.tile->data()->type;
        if (type == DM::TileType::Core || type == DM::TileType::Barrier) {
            // With equal keys the curve is read at 0 and scaled by the leaders' half of the
            // maximum delay.
            EXPECT_FLOAT_EQ(entry.time, -t->delayCurve.Evaluate(0.0f) * 0.15f);
        } else {
            EXPECT_LE(entry.time, -0.15f);
            EXPECT_GE(entry.time, -0.3f);
        }
    }
}

TEST_F(TransitionerTest, SizeCanOrderTheDelays) {
    auto small = AddTile("Small", Vector3(0.0f, 0.0f, 0.0f));
    auto big = AddTile("Big", Vector3(200.0f, 0.0f, 0.0f));
    // Enlarged before the transitioner is made, so this is also its resting scale and size is the
    // one thing that orders the two tiles.
    big->transform()->localScale(Vector3(3.0f, 3.0f, 1.0f));
    auto t = Transitioner();
    t->maxDelay = 0.4f;
    t->sizeBasedDelay = true;
    // Nothing moves between the two states, so distance would give both tiles the same key. By
    // size the smaller starts at once and the larger waits the full 0.4 s.
    t->SetState(TransitionState::Setup);
    t->SetState(TransitionState::Animating);
    EXPECT_GT(t->tiles[1].delayKey, t->tiles[0].delayKey);
    EXPECT_FLOAT_EQ(t->tiles[0].time, 0.0f);
    EXPECT_FLOAT_EQ(t->tiles[1].time, -0.4f);
    EXPECT_EQ(t->tiles[0].control, t->tiles[0].startPos) << "no travel: the control point stays at the midpoint";
}

TEST(BezierPointTest, TheParameterIsClamped) {
    const Vector2 a(0.0f, 0.0f), b(10.0f, 10.0f), c(20.0f, 0.0f);
    // At 0.5 the weights are 1/4, 1/2 and 1/4: x is 0 + 5 + 5 = 10 and y is 0 + 5 + 0 = 5.
    EXPECT_EQ(BeastTileTransitioner::GetBezierPoint(a, b, c, 0.5f), Vector2(10.0f, 5.0f));
    // Outside 0 to 1 the formula would run past the end points, so the parameter is held there and
    // gives exactly a or c.
    EXPECT_EQ(BeastTileTransitioner::GetBezierPoint(a, b, c, -1.0f), a);
    EXPECT_EQ(BeastTileTransitioner::GetBezierPoint(a, b, c, 3.0f), c);
}

} // namespace
} // namespace EffectsTests
