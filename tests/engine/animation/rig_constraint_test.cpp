// The rig-constraint base: a constraint's job, bound once by its binder, runs
// after the animators at loop step 7, in world space, with the weight and
// switches read each run.
#include "animation_fixture.h"

#include "engine/animation/RigConstraint.h"
#include "engine/core/Time.h"

namespace AnimTests {
namespace {

// Pulls `follower` towards `target` by the weight; `vertical` pulls only y.
struct FollowData : IAnimationJobData {
    ENGINE_TYPE(FollowData, void)
    Ref<Transform> follower;
    // The binder reads both references when it creates the job. Changing them later does not
    // redirect handles that are already bound.
    Ref<Transform> target;
    bool vertical = false;

    bool IsValid() override { return follower && target; }
    void SetDefaultValues() override {
        follower.reset();
        target.reset();
        vertical = false;
    }
};
// These names matter beyond serialization: the binder finds the switch by a property path that
// ends in "vertical".
ENGINE_DEFINE_TYPE(FollowData, "AnimTests") {
    type.Field("follower", &FollowData::follower);
    type.Field("target", &FollowData::target);
    type.Field("vertical", &FollowData::vertical);
}

// The job stores handles and bound properties instead of values, so a change to the weight or the
// switch takes effect without binding again.
struct FollowJob : IWeightedAnimationJob {
    ReadWriteTransformHandle follower;
    ReadOnlyTransformHandle target;
    BoolProperty vertical;
    // The job does not own this vector; it is static in the binder and so outlives any job.
    std::vector<Vector3>* seen = nullptr;  // the target positions each run read

    void ProcessAnimation(AnimationStream& stream) override {
        float w = jobWeight.Get(stream);
        Vector3 to = target.GetPosition(stream);
        // The position is recorded before the switch alters it, so tests see what was really read.
        if (seen) seen->push_back(to);
        Vector3 from = follower.GetPosition(stream);
        // Giving the goal the follower's own x makes the lerp leave x alone at any weight.
        if (vertical.Get(stream)) to.x = from.x;
        follower.SetPosition(stream, Vector3::Lerp(from, to, w));
    }
};

// The counters and the record are static so that tests can read them without reaching the binder
// object. They persist between tests, hence the reset in SetUp.
struct FollowBinder : AnimationJobBinder<FollowJob, FollowData> {
    static inline int creates = 0;
    static inline int destroys = 0;
    static inline std::vector<Vector3> seen;
    FollowJob Create(Animator* animator, FollowData& data, Component* component) override {
        ++creates;
        FollowJob job;
        job.follower = ReadWriteTransformHandle::Bind(animator, data.follower.get());
        job.target = ReadOnlyTransformHandle::Bind(animator, data.target.get());
        // The switch is bound by its path on the constraint component, not through the data
        // reference, so both the component's m_Data and the field must be registered.
        job.vertical = BoolProperty::Bind(animator, component, ConstraintsUtils::ConstructConstraintDataPropertyName("vertical"));
        job.seen = &seen;
        return job;
    }
    // The job owns nothing that needs freeing, so this just counts.
    void Destroy(FollowJob&) override { ++destroys; }
};

class FollowConstraint : public RigConstraint<FollowJob, FollowData, FollowBinder> {
    // The registered base is the plain RigConstraintBase, not the template it is derived from.
    ENGINE_TYPE(FollowConstraint, RigConstraintBase)
};
// Without this entry the path "m_Data.vertical" would have no first part to resolve.
ENGINE_DEFINE_TYPE(FollowConstraint, "AnimTests") { type.Field("m_Data", &FollowConstraint::m_Data); }

// A rig whose animator slides "Target" along x (0 to 10 over a second) and
// whose constraint pulls "Follower" to it.
class RigTest : public AnimatorTest {
protected:
    void SetUp() override {
        AnimatorTest::SetUp();
        FollowBinder::creates = FollowBinder::destroys = 0;
        FollowBinder::seen.clear();
        auto clip = Clip("slide", 1.0f);
        clip->SetCurve<Transform>("Target", "m_LocalPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
        auto c = AnimatorController::New("Rig");
        c->AddLayer("Base Layer").AddState("Slide", clip);
        rig = MakeActor(c, "Rig");
        target = Child("Target", rig);
        follower = Child("Follower", rig);
        // The follower starts 4 above the target's height, so y shows how strongly it is pulled: 4
        // is untouched, 0 is fully pulled.
        follower->transform()->position(Vector3(0.0f, 4.0f, 0.0f));
        Ref<GameObject> holder = Child("Constraint", rig);
        // The data can be filled in after the component is added, because the job is not created
        // until a frame runs.
        constraint = holder->AddComponent<FollowConstraint>();
        constraint->data().follower = Ref<Transform>(follower->transform());
        constraint->data().target = Ref<Transform>(target->transform());
    }

    // Passing false keeps the child's local values, so it starts at the parent's position.
    static Ref<GameObject> Child(const char* name, const Ref<GameObject>& parent) {
        Ref<GameObject> go = GameObject::New(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }

    Ref<GameObject> rig, target, follower;
    Ref<FollowConstraint> constraint;
};

TEST_F(RigTest, TheConstraintRunsAfterTheAnimatorOnWorldPositions) {
    rig->transform()->position(Vector3(100.0f, 0.0f, 0.0f));
    // The target moves 10 units per second, so the expected world x of 101 means six steps advance
    // 0.1 seconds.
    Step(6);
    // The target the job read is where the animator put it in that same frame.
    ASSERT_EQ(FollowBinder::seen.size(), 6u);
    EXPECT_NEAR(FollowBinder::seen.back().x, 101.0f, 1e-3f);
    EXPECT_NEAR(follower->transform()->position().x, 101.0f, 1e-3f);
    EXPECT_NEAR(follower->transform()->position().y, 0.0f, 1e-5f);
    EXPECT_EQ(FollowBinder::creates, 1);  // bound once
    EXPECT_TRUE(constraint->IsValid());
    ASSERT_NE(constraint->job(), nullptr);
}

TEST_F(RigTest, TheWeightAndTheSwitchesAreReadEveryRun) {
    constraint->weight(0.5f);
    Step(1);
    Vector3 p = follower->transform()->position();
    // Half weight takes y from 4 halfway to 0.
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    // The job already exists at this point, so the next step proves that the switch is read during
    // the run.
    constraint->data().vertical = true;
    constraint->weight(7.0f);  // clamped to 1
    EXPECT_FLOAT_EQ(constraint->weight(), 1.0f);
    Step(1);
    // The target has slid further along x in this step, but the follower keeps its old x while y
    // closes from 2 to 0.
    EXPECT_FLOAT_EQ(follower->transform()->position().x, p.x);
    EXPECT_NEAR(follower->transform()->position().y, 0.0f, 1e-5f);
}

TEST_F(RigTest, AConstraintRunsOnlyWhileItAndItsAnimatorRun) {
    // The constraint itself stays enabled here; its animator being off is enough to stop it.
    AnimatorOf(rig)->enabled(false);
    Step(3);
    EXPECT_TRUE(FollowBinder::seen.empty());
    AnimatorOf(rig)->enabled(true);
    constraint->enabled(false);
    Step(3);
    EXPECT_TRUE(FollowBinder::seen.empty());
    constraint->enabled(true);
    Step(1);
    EXPECT_EQ(FollowBinder::seen.size(), 1u);
    constraint->enabled(false);  // the job goes with the disable
    // The earlier disable adds nothing to this count, as the constraint had not run yet and had no
    // job to destroy.
    EXPECT_EQ(FollowBinder::destroys, 1);
    EXPECT_EQ(constraint->job(), nullptr);
    constraint->enabled(true);
    Step(1);
    // Enabling again does not revive the old job; a new one is bound when the constraint next
    // runs.
    EXPECT_EQ(FollowBinder::creates, 2);
}

TEST_F(RigTest, AConstraintWithoutAnAnimatorAboveItDoesNotRun) {
    Ref<GameObject> loose = GameObject::New("Loose");
    Ref<FollowConstraint> c = loose->AddComponent<FollowConstraint>();
    // Both references are valid, which leaves the absent animator as the sole reason for not
    // running.
    c->data().follower = Ref<Transform>(follower->transform());
    c->data().target = Ref<Transform>(loose->transform());
    Step(2);
    EXPECT_EQ(FollowBinder::creates, 1);  // only the rig's own constraint
}

TEST_F(RigTest, AJobOnAnInvalidHandleIsLoggedAndTheFrameGoesOn) {
    // Clearing the target before the first step makes the binder bind a null transform. The handle
    // then throws when the job reads it, once in each of the two frames.
    constraint->data().target.reset();
    Testing::LogCapture logs;
    Step(2);
    EXPECT_EQ(logs.Count(LogType::Exception), 2);
    EXPECT_TRUE(logs.Contains("not valid"));
    EXPECT_FALSE(constraint->IsValid());
}

TEST_F(RigTest, BindingAPropertyThatIsNoFieldIsAnError) {
    EXPECT_THROW(BoolProperty::Bind(nullptr, constraint.get(), "m_Data.nothing"), ArgumentException);
    // This path does lead to a field, but to a bool, and a float property does not accept it.
    EXPECT_THROW(FloatProperty::Bind(nullptr, constraint.get(), "m_Data.vertical"), ArgumentException);
    // The weight is a plain float and has no part named x to descend into.
    EXPECT_THROW(BoolProperty::Bind(nullptr, constraint.get(), "m_Weight.x"), ArgumentException);
    FloatProperty weight = FloatProperty::Bind(nullptr, constraint.get(), "m_Weight");
    constraint->weight(0.25f);
    // The weight was changed after the binding, so the property reads the live field and not a
    // copy.
    EXPECT_FLOAT_EQ(weight.Get(AnimationStream()), 0.25f);
}

} // namespace
} // namespace AnimTests
