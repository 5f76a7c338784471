// Clip curves driving properties of the animated object and its children.
#include "animation_fixture.h"

#include "engine/render/SpriteRenderer.h"

namespace AnimTests {
namespace {

// The returned controller has one state and no parameters or transitions, so an Update by t on a
// fresh actor samples the clip at time t.
std::shared_ptr<AnimatorController> Playing(const std::shared_ptr<AnimationClip>& clip) {
    auto c = AnimatorController::New("Single");
    c->AddLayer("Base Layer").AddState("Play", clip);
    return c;
}

// A component whose plain fields a curve can drive.
class Gauge : public MonoBehaviour {
    // The fields cover four value kinds, since a curve yields a float that has to be converted for
    // an integer, a bool or one part of a vector.
    ENGINE_TYPE(Gauge, MonoBehaviour)
public:
    float level = 0.0f;
    int32_t steps = 0;
    bool lit = false;
    Vector3 offset;
    int32_t applied = 0;  // OnDidApplyAnimationProperties calls
    void OnDidApplyAnimationProperties() { ++applied; }
};
// Curves address these fields by the names registered here. A dotted name such as "offset.z" goes
// through the registered vector to one of its parts.
ENGINE_DEFINE_TYPE(Gauge, "AnimTests") {
    type.Field("level", &Gauge::level);
    type.Field("steps", &Gauge::steps);
    type.Field("lit", &Gauge::lit);
    type.Field("offset", &Gauge::offset);
    type.Receiver("OnDidApplyAnimationProperties", &Gauge::OnDidApplyAnimationProperties);
}

TEST_F(AnimatorTest, AClipMovesAChildTransformByItsPath) {
    auto clip = Clip("reach", 1.0f);
    clip->SetCurve<Transform>("Body/Arm", "m_LocalPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f));
    // Euler angles are driven in degrees: halfway through the clip, 0 to 90 gives the 45 checked
    // below.
    clip->SetCurve<Transform>("Body/Arm", "localEulerAnglesRaw.z", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 90.0f));
    Ref<GameObject> go = MakeActor(Playing(clip));
    Ref<GameObject> body = GameObject::New("Body");
    body->transform()->SetParent(go->transform(), false);
    Ref<GameObject> arm = GameObject::New("Arm");
    arm->transform()->SetParent(body->transform(), false);
    // The x of 5 is there to be overwritten by the curve, while the y of 1 has no curve and must
    // survive.
    arm->transform()->localPosition(Vector3(5.0f, 1.0f, 0.0f));
    // Moving the root away from the origin tells local from world values: the arm's local x of 1
    // becomes 100 + 0 + 1 = 101 in the world.
    go->transform()->position(Vector3(100.0f, 0.0f, 0.0f));

    AnimatorOf(go)->Update(0.5f);
    EXPECT_NEAR(arm->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 1.0f);  // not animated: kept
    EXPECT_NEAR(arm->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(arm->transform()->position().x, 101.0f, 1e-4f);
    EXPECT_FLOAT_EQ(go->transform()->position().x, 100.0f);  // the root is left alone
    EXPECT_FLOAT_EQ(body->transform()->localPosition().x, 0.0f);

    // The clip does not loop: past its end the pose holds the last key.
    AnimatorOf(go)->Update(5.0f);
    // The clip time is now 5.5, far beyond its length of 1, so the value stays at the last key's
    // 2.
    EXPECT_NEAR(arm->transform()->localPosition().x, 2.0f, 1e-5f);
}

TEST_F(AnimatorTest, ALoopingClipWrapsItsCurves) {
    auto clip = Clip("bob", 1.0f, true);
    // The empty path addresses the animator's own object.
    clip->SetCurve<Transform>("", "m_LocalScale.y", AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 3.0f));
    Ref<GameObject> go = MakeActor(Playing(clip));
    // Time 1.25 wraps to 0.25, and 1 + 2 * 0.25 = 1.5. Without the wrap the scale would hold at 3.
    AnimatorOf(go)->Update(1.25f);
    EXPECT_NEAR(go->transform()->localScale().y, 1.5f, 1e-5f);
}

TEST_F(AnimatorTest, CurvesDriveGameObjectsBehavioursAndMemberTableFields) {
    auto clip = Clip("panel", 1.0f);
    clip->SetCurve<GameObject>("Lamp", "m_IsActive", AnimationCurve::Constant(0, 1, 0.0f));
    clip->SetCurve<Gauge>("", "m_Enabled", AnimationCurve::Constant(0, 1, 0.0f));
    clip->SetCurve<Gauge>("", "level", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve<Gauge>("", "steps", AnimationCurve::Linear(0, 0, 1, 10));
    clip->SetCurve<Gauge>("", "lit", AnimationCurve::Constant(0, 1, 1.0f));
    clip->SetCurve<Gauge>("", "offset.z", AnimationCurve::Constant(0, 1, -2.0f));
    clip->SetCurve<SpriteRenderer>("", "m_Color.a", AnimationCurve::Linear(0, 1, 1, 0));
    Ref<GameObject> go = MakeActor(Playing(clip));
    // The driven components and the child are added after the actor is made. They need to exist by
    // the time of the Update, not when the clip or controller is built.
    Ref<Gauge> gauge = go->AddComponent<Gauge>();
    Ref<SpriteRenderer> sprite = go->AddComponent<SpriteRenderer>();
    Ref<GameObject> lamp = GameObject::New("Lamp");
    lamp->transform()->SetParent(go->transform(), false);

    AnimatorOf(go)->Update(0.26f);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_FALSE(gauge->enabled());
    EXPECT_NEAR(gauge->level, 0.26f, 1e-5f);
    // The curve gives 10 * 0.26 = 2.6, which rounds to 3; truncation would give 2.
    EXPECT_EQ(gauge->steps, 3);  // integers take the rounded value
    EXPECT_TRUE(gauge->lit);
    EXPECT_FLOAT_EQ(gauge->offset.z, -2.0f);
    EXPECT_NEAR(sprite->color().a, 0.74f, 1e-5f);
    // A curve on one colour channel leaves the others as they were.
    EXPECT_FLOAT_EQ(sprite->color().r, 1.0f);
    // Five curves drive the gauge in this Update, yet the callback comes once for the component,
    // not once per curve.
    EXPECT_EQ(gauge->applied, 1);
}

TEST_F(AnimatorTest, AMissingPathIsSkippedAndAPropertyNoFieldHasIsLoggedOnce) {
    auto clip = Clip("bad", 1.0f);
    clip->SetCurve<Transform>("Nobody", "m_LocalPosition.x", AnimationCurve::Constant(0, 1, 3.0f));
    clip->SetCurve<Gauge>("", "nonsense", AnimationCurve::Constant(0, 1, 3.0f));
    clip->SetCurve<Transform>("", "m_LocalPosition.y", AnimationCurve::Constant(0, 1, 3.0f));
    Ref<GameObject> go = MakeActor(Playing(clip));
    go->AddComponent<Gauge>();
    // The capture has to exist before the first Update, because that is when the unknown property
    // is reported.
    Testing::LogCapture logs;
    AnimatorOf(go)->Update(0.1f);
    AnimatorOf(go)->Update(0.1f);
    // Two updates give one error in total, so the missing "Nobody" path adds no error of its own.
    EXPECT_EQ(logs.ErrorCount(), 1);
    EXPECT_TRUE(logs.Contains("'nonsense'"));
    // The two curves that find no target do not keep the remaining curve from being applied.
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 3.0f);

    // A child made later is found at the next advance.
    Ref<GameObject> late = GameObject::New("Nobody");
    late->transform()->SetParent(go->transform(), false);
    AnimatorOf(go)->Update(0.1f);
    EXPECT_FLOAT_EQ(late->transform()->localPosition().x, 3.0f);
}

} // namespace
} // namespace AnimTests
