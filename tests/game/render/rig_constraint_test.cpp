// The 2D rig constraints, run by the loop after the animators on world-space
// transforms: the Bezier chain, the two-bone limb and the flip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "game/core/AnimationEffector.h"
#include "game/core/BezierEffector.h"
#include "game/core/BezierIKConstraint2D.h"
#include "game/core/FlipConstraint.h"
#include "game/core/TwoBoneIKConstraint2D.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using DM::BezierIKConstraint2D;
using DM::FlipConstraint;
using DM::TwoBoneIKConstraint2D;

// Positions here pass through chained float rotations, so they are compared within a tolerance and
// not exactly.
constexpr float kTol = 1e-3f;

// The turn about Z, in degrees within (-180, 180].
float AngleZ(Quaternion q) {
    // Turns the x axis and reads off its direction: a quarter turn gives (0, 1, 0), and Atan2(1,
    // 0) is 90 degrees. This is the full rotation only for turns about Z.
    Vector3 r = q * Vector3::right();
    return Mathf::Atan2(r.y, r.x) * Mathf::Rad2Deg;
}

void ExpectNear(Vector3 actual, Vector3 expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class RigTest : public Testing::EngineTest {
protected:
    // FlipBendsAboutTheOtherAxis also calls this by hand for a second limb, so it must replace the
    // rig completely.
    void SetUp() override {
        EngineTest::SetUp();
        rig = GameObject::New("Rig");
        // The constraints are added to this same object, next to the animator they run after.
        rig->AddComponent<Animator>();
    }

    Ref<GameObject> Node(const char* name, const Ref<GameObject>& parent, Vector3 position) {
        Ref<GameObject> go = GameObject::New(name);
        // Parenting comes first and keeps the local pose; the world position is set afterwards. In
        // the other order the given position would become an offset from the parent.
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->position(position);
        return go;
    }
    static Ref<Transform> T(const Ref<GameObject>& go) { return Ref<Transform>(go->transform()); }

    Ref<GameObject> rig;
};

// --- Bezier chain

class BezierTest : public RigTest {
protected:
    // A chain root -> b1 -> ... -> bN -> tip along x, and the four curve points.
    void Build(int bones) {
        root = Node("Root", rig, {0, 0, 0});
        Ref<GameObject> parent = root;
        // Empties the list so that a repeated Build does not keep bones of an earlier chain.
        chain.clear();
        for (int i = 0; i < bones; ++i) {
            // Bone i sits at world x = i + 1 under the previous bone, and the tip follows at bones
            // + 1. With no bones the loop is skipped and the tip hangs directly under the root at
            // x = 1.
            parent = Node(("Bone" + std::to_string(i)).c_str(), parent, {float(i + 1), 0, 0});
            chain.push_back(parent);
        }
        tip = Node("Tip", parent, {float(bones + 1), 0, 0});
        p0 = Node("P0", rig, {0, 10, 0});
        p1 = Node("P1", rig, {0, 20, 0});
        p2 = Node("P2", rig, {10, 20, 0});
        p3 = Node("P3", rig, {20, 20, 0});
        constraint = rig->AddComponent<BezierIKConstraint2D>();
        auto& d = constraint->data();
        d.root = T(root);
        d.rootTarget = T(p0);
        d.rootControl = T(p1);
        d.tip = T(tip);
        // Along the curve the order is rootTarget, rootControl, tipControl, tipTarget. P3 is
        // therefore the tip's target and P2 its control.
        d.tipTarget = T(p3);
        d.tipControl = T(p2);
    }

    // The cubic Bezier formula, worked out independently of the constraint from the current
    // positions of the four points. At t = 0 it gives P0 and at t = 1 P3; with the points of
    // Build, t = 0.5 gives (6.25, 18.75, 0).
    Vector3 Curve(float t) const {
        Vector3 a = p0->transform()->position(), b = p1->transform()->position();
        Vector3 c = p2->transform()->position(), d = p3->transform()->position();
        float s = 1 - t;
        return s * s * s * a + 3 * t * s * s * b + 3 * t * t * s * c + t * t * t * d;
    }

    Ref<GameObject> root, tip, p0, p1, p2, p3;
    std::vector<Ref<GameObject>> chain;
    Ref<BezierIKConstraint2D> constraint;
};

TEST_F(BezierTest, AtFullWeightTheEndsSitOnTheCurveEndsTurnedAlongItsEndTangents) {
    Build(3);
    Step();
    ExpectNear(root->transform()->position(), {0, 10, 0});
    ExpectNear(tip->transform()->position(), {20, 20, 0});
    EXPECT_NEAR(AngleZ(root->transform()->rotation()), 90.0f, 0.01f);  // P1 - P0 points up
    EXPECT_NEAR(AngleZ(tip->transform()->rotation()), 0.0f, 0.01f);    // P3 - P2 points right
    // Bones root to tip at t = 1/4, 2/4, 3/4.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Three bones between root and tip make four intervals, so bone i belongs at (i + 1) / 4.
        ExpectNear(chain[i]->transform()->position(), Curve(float(i + 1) / 4.0f));
    }
}

TEST_F(BezierTest, ATipDirectlyUnderTheRootHasNoChain) {
    Build(0);
    Step();
    // Stops here if the job was not created, since the next line dereferences it.
    ASSERT_NE(constraint->job(), nullptr);
    // Without bones no chain handle may be bound, yet both ends must still follow their targets.
    for (const auto& h : constraint->job()->chain) EXPECT_FALSE(h.IsValid(AnimationStream{}));
    ExpectNear(root->transform()->position(), {0, 10, 0});
    ExpectNear(tip->transform()->position(), {20, 20, 0});
}

TEST_F(BezierTest, OnlyTheEightBonesNearestTheTipBend) {
    Build(10);
    std::vector<Vector3> before;
    // Local positions are saved because the root moves and turns during the step, which changes
    // the world position of each bone below it.
    for (auto& b : chain) before.push_back(b->transform()->localPosition());
    Step();
    // Bones 2..9 (the eight above the tip) sit at t = 1/9 .. 8/9 from the root side.
    for (int i = 2; i < 10; ++i) {
        SCOPED_TRACE(i);
        // Eight bones make nine intervals: bone 2 is at 1/9 and bone 9 at 8/9.
        ExpectNear(chain[i]->transform()->position(), Curve(float(i - 1) / 9.0f));
    }
    // The two nearest the root keep their local pose (they only follow the root).
    EXPECT_EQ(chain[0]->transform()->localPosition(), before[0]);
    EXPECT_EQ(chain[1]->transform()->localPosition(), before[1]);
}

TEST_F(BezierTest, TheWeightBlendsAndTheSwitchesGateTheEnds) {
    Build(1);
    // Only these two switches are turned off; turning the root and moving the tip keep their
    // default, which is on.
    constraint->data().translateRoot = false;
    constraint->data().rotateTip = false;
    constraint->weight(0.5f);
    Step();
    ExpectNear(root->transform()->position(), {0, 0, 0});                 // not moved
    EXPECT_NEAR(AngleZ(root->transform()->rotation()), 45.0f, 0.01f);     // half way to 90
    // The world rotation would include the turn of the root and the bone above, so the local one
    // shows that the constraint wrote nothing to the tip.
    EXPECT_EQ(tip->transform()->localRotation(), Quaternion::identity());  // only follows its bone
    constraint->weight(0.0f);
    // Taken from the half-weight frame. At weight 0 the constraint leaves that pose standing and
    // does not bring back the one before it.
    Vector3 held = chain[0]->transform()->position();
    Step();
    EXPECT_EQ(chain[0]->transform()->position(), held);  // weight 0: nothing runs
}

// --- two bones

class TwoBoneTest : public RigTest {
protected:
    // An upper and a lower bone of length 1, bent 90 degrees at mid.
    void Build(Vector3 tipAt, Vector3 targetAt) {
        root = Node("Root", rig, {0, 0, 0});
        mid = Node("Mid", root, {1, 0, 0});
        tip = Node("Tip", mid, tipAt);
        target = Node("Target", rig, targetAt);
        // The target's own turn makes it visible that the tip takes over the target's rotation as
        // well as its position.
        target->transform()->rotation(Quaternion::AngleAxis(30, Vector3::forward()));
        constraint = rig->AddComponent<TwoBoneIKConstraint2D>();
        auto& d = constraint->data();
        d.root = T(root);
        d.mid = T(mid);
        d.tip = T(tip);
        d.target = T(target);
    }
    Ref<GameObject> root, mid, tip, target;
    Ref<TwoBoneIKConstraint2D> constraint;
};

TEST_F(TwoBoneTest, ATargetWithinReachIsReached) {
    // The target is sqrt(0.36 + 1.44), about 1.34, from the root, within the limb's full length of
    // 2, so the tip can land on it exactly.
    Build({1, 1, 0}, {0.6f, 1.2f, 0});
    Step();
    ExpectNear(tip->transform()->position(), {0.6f, 1.2f, 0});
    ExpectNear(root->transform()->position(), {0, 0, 0});  // only rotations are written
    EXPECT_NEAR(AngleZ(tip->transform()->rotation()), 30.0f, 0.01f);
}

TEST_F(TwoBoneTest, ATargetBeyondReachGivesAStraightLimbPointingAtIt) {
    // At distance 5 the limb of length 2 cannot reach, so it stretches along y with mid at 1 and
    // tip at 2.
    Build({1, 1, 0}, {0, 5, 0});
    Step();
    ExpectNear(mid->transform()->position(), {0, 1, 0});
    ExpectNear(tip->transform()->position(), {0, 2, 0});
}

TEST_F(TwoBoneTest, FlipBendsAboutTheOtherAxis) {
    // Bent the other way: straightening needs a turn about -Z.
    Build({1, -1, 0}, {5, 0, 0});
    // Set after Build and before the first step, so the job already runs with it.
    constraint->data().flip = true;
    Step();
    ExpectNear(tip->transform()->position(), {2, 0, 0});
    // Without flip the same limb folds further instead of straightening.
    RigTest::TearDown();
    // The rig is torn down and set up again by hand to give the second limb a fresh start.
    // GoogleTest still tears down once at the end, so the calls stay paired.
    RigTest::SetUp();
    Build({1, -1, 0}, {5, 0, 0});
    Step();
    // A straight limb would end at (2, 0, 0), so a clear distance from that point proves it did
    // not straighten.
    EXPECT_GT(Vector3::Distance(tip->transform()->position(), {2, 0, 0}), 0.5f);
}

TEST(TriangleAngleTest, LawOfCosinesClampedToATriangle) {
    struct Case { Vector3 a, b; float c; float expected; };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, Mathf::Sqrt(2.0f), Mathf::PI / 2},
        {{1, 0, 0}, {1, 0, 0}, 2.0f, Mathf::PI},
        {{1, 0, 0}, {1, 0, 0}, 5.0f, Mathf::PI},  // longer than possible: clamped
        {{2, 0, 0}, {2, 0, 0}, 0.0f, 0.0f},
    };
    // Only the lengths of the two vectors count, not their directions. The cosine is (a² + b² -
    // c²) / 2ab: the first case gives (1 + 1 - 2) / 2 = 0, a right angle, while the third gives (1
    // + 1 - 25) / 2 = -11.5, which is clamped to -1 and yields PI.
    for (const auto& c : cases) EXPECT_NEAR(DM::TwoBoneIKConstraint2DJob::TriangleAngle(c.a, c.b, c.c), c.expected, 1e-3f);
}

// --- flip

TEST_F(RigTest, FlipSetsTheScaleSignsEvenAtWeightZero) {
    Ref<GameObject> a = Node("A", rig, {});
    Ref<GameObject> b = Node("B", rig, {});
    // Sizes other than 1 and mixed signs show that x and y are overwritten with plus or minus 1,
    // not multiplied: 2 and -5 both end at -1. The z scale is left alone.
    a->transform()->localScale({2, 3, 4});
    b->transform()->localScale({-5, -6, 7});
    Ref<FlipConstraint> flip = rig->AddComponent<FlipConstraint>();
    flip->data().transformOne = T(a);
    // The second slot stays empty on purpose; the flip must skip it and still reach the third.
    flip->data().transformThree = T(b);
    flip->data().flipHorizontally = true;
    flip->data().flipVertically = true;
    // Unlike the Bezier constraint, the flip ignores its weight and is applied even at 0.
    flip->weight(0.0f);
    Step();
    EXPECT_EQ(a->transform()->localScale(), Vector3(-1, -1, 4));
    EXPECT_EQ(b->transform()->localScale(), Vector3(-1, -1, 7));
    // Switching off writes +1 and does not restore the earlier scale: x and y become 1, not 2 and
    // 3.
    flip->data().flipVertically = false;
    flip->data().flipHorizontally = false;
    Step();
    EXPECT_EQ(a->transform()->localScale(), Vector3(1, 1, 4));
}

TEST_F(RigTest, DataValidityAndDefaults) {
    Ref<GameObject> a = Node("A", rig, {});
    DM::FlipConstraintJobData flip;
    EXPECT_FALSE(flip.IsValid());
    // One transform in any slot is tested here as enough for the flip, while the two constraints
    // below need all their references.
    flip.transformTwo = T(a);
    EXPECT_TRUE(flip.IsValid());
    flip.flipVertically = true;
    // Resetting clears the references as well as the switches, so the data is invalid again.
    flip.SetDefaultValues();
    EXPECT_FALSE(flip.IsValid());
    EXPECT_FALSE(flip.flipVertically);

    DM::TwoBoneIKConstraint2DJobData limb;
    // One transform may fill several slots, since validity asks only whether each reference is
    // set.
    limb.root = limb.mid = limb.tip = T(a);
    EXPECT_FALSE(limb.IsValid());  // no target
    limb.target = T(a);
    EXPECT_TRUE(limb.IsValid());

    DM::BezierIKConstraint2DJobData curve;
    // Five of the six references are set; the missing tipControl alone keeps the data invalid.
    curve.root = curve.rootTarget = curve.rootControl = curve.tip = curve.tipTarget = T(a);
    EXPECT_FALSE(curve.IsValid());
    curve.tipControl = T(a);
    EXPECT_TRUE(curve.IsValid());
    // Turned off first so that the reset has something to restore: for the curve, all four
    // switches default to on.
    curve.rotateRoot = false;
    curve.SetDefaultValues();
    EXPECT_FALSE(curve.IsValid());
    EXPECT_TRUE(curve.rotateRoot && curve.translateRoot && curve.rotateTip && curve.translateTip);
}

// --- effectors

TEST_F(RigTest, EffectorHandlesScaleWithTheSmallerWorldScale) {
    Ref<GameObject> e = Node("Effector", rig, {10, 20, 0});
    // The scales differ in x and y so that the result shows which one is used: the smaller, 0.5.
    e->transform()->localScale({2, 0.5f, 1});
    e->transform()->rotation(Quaternion::AngleAxis(90, Vector3::forward()));
    auto effector = e->AddComponent<DM::AnimationEffector>();
    // The handle angle is added to the object's own turn of 90 degrees, which puts the handle at
    // 180 degrees, along negative x.
    effector->rotationHandleAngle = 90;
    DM::AnimationEffectorHandleData d = effector->GetHandleData();
    EXPECT_FLOAT_EQ(d.scale, 0.5f);
    EXPECT_FLOAT_EQ(d.size, 100.0f);
    EXPECT_FLOAT_EQ(d.rotationHandleSize, 100.0f);
    ExpectNear(d.rotationHandlePosition, {10 - 300, 20, 0}, 0.01f);  // 180 degrees, 600 * 0.5 away

    // The recorded draw calls are shared by the whole process, so they are cleared before each
    // count.
    Gizmos::Clear();
    effector->positionHandle = false;
    effector->OnDrawGizmos();
    ASSERT_EQ(Gizmos::calls().size(), 1u);
}

TEST_F(RigTest, ABezierEffectorWithoutControlsDrawsOnlyItself) {
    Ref<GameObject> e = Node("Effector", rig, {1, 2, 0});
    auto effector = e->AddComponent<DM::BezierEffector>();
    DM::BezierEffectorData d = effector->GetHandleData();
    // A control that is not set reports the zero vector and draws nothing.
    EXPECT_EQ(d.controlOnePosition, Vector3::zero());
    EXPECT_EQ(d.controlTwoPosition, Vector3::zero());
    EXPECT_FLOAT_EQ(d.size, 200.0f);
    Gizmos::Clear();
    effector->OnDrawGizmos();
    EXPECT_EQ(Gizmos::calls().size(), 1u);
    // Setting only the second control adds exactly one draw call, so each control works without
    // the other.
    effector->controlTwo = T(Node("C2", rig, {5, 5, 0}));
    EXPECT_EQ(effector->GetHandleData().controlTwoPosition, Vector3(5, 5, 0));
    Gizmos::Clear();
    effector->OnDrawGizmos();
    EXPECT_EQ(Gizmos::calls().size(), 2u);
}

} // namespace
