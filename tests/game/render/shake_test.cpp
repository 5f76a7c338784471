// Screen shake: offsets summed per frame onto the rest position, one-frame
// kicks, timed shakes with their falloff, and the stop on deactivation.
#include <gtest/gtest.h>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/KeShake.h"
#include "game/core/ShakeDefinition.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using DM::KeShake;
using DM::ShakeDefinition;

class ShakeTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::InitState(7);
        go = GameObject::New("Camera");
        go->transform()->localPosition({3, 4, -10});
        shake = go->AddComponent<KeShake>();
    }
    std::shared_ptr<ShakeDefinition> Definition(float duration, float amplitude, float frequency) {
        auto d = ScriptableObject::CreateInstance<ShakeDefinition>();
        d->duration = duration;
        d->amplitude = amplitude;
        d->frequency = frequency;
        return d;
    }
    Ref<GameObject> go;
    Ref<KeShake> shake;
};

TEST_F(ShakeTest, ADefinitionDefaultsToAOneSecondEaseOut) {
    auto d = ScriptableObject::CreateInstance<ShakeDefinition>();
    EXPECT_FLOAT_EQ(d->duration, 1.0f);
    EXPECT_FLOAT_EQ(d->amplitude, 1.0f);
    EXPECT_FLOAT_EQ(d->falloff.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(d->falloff.Evaluate(1.0f), 0.0f);
    EXPECT_GE(shake->seedX, 0.0f);
    EXPECT_LT(shake->seedX, 10.0f);
    EXPECT_EQ(shake->restPosition, Vector3(3, 4, -10));
}

TEST_F(ShakeTest, AZeroDurationShakeKicksForOneFrame) {
    Step();
    shake->Shake(Ref<ShakeDefinition>(Definition(0, 2, 1)), 0.5f);
    ASSERT_EQ(shake->offsets.size(), 1u);
    Vector3 o = shake->offsets[0];
    EXPECT_LE(Mathf::Abs(o.x), 1.0f);
    EXPECT_LE(Mathf::Abs(o.y), 1.0f);
    EXPECT_EQ(o.z, 0.0f);
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, -10) + o);
    EXPECT_TRUE(shake->offsets.empty());
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, -10));
}

TEST_F(ShakeTest, TheRestPositionIsRestoredEveryFrameUntilRecentered) {
    go->transform()->localPosition({9, 9, -10});
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, -10));
    go->transform()->localPosition({9, 9, -10});
    shake->Recenter();
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(9, 9, -10));
}

TEST_F(ShakeTest, ATimedShakeFallsOffToNothingAndEnds) {
    Step();
    // A constant raw offset makes the falloff visible: frequency 0 gives sin(0)
    // = 0, so use a high amplitude and compare each offset with its bound.
    auto d = Definition(1, 100, 3);
    shake->Shake(Ref<ShakeDefinition>(d), 1.0f);
    ASSERT_EQ(shake->offsets.size(), 1u);  // the first step ran inside Shake
    int frames = 0;
    float elapsed = 0;
    while (frames < 200) {
        // offsets at this point are the ones the last coroutine step added
        if (!shake->offsets.empty()) {
            ASSERT_EQ(shake->offsets.size(), 1u);
            float f = Mathf::Clamp01(d->falloff.Evaluate(Mathf::Clamp01(elapsed + 1.0f / 60.0f)));
            EXPECT_LE(Mathf::Abs(shake->offsets[0].x), 100 * f + 1e-3f);
        }
        Step();
        ++frames;
        elapsed += 1.0f / 60.0f;
        if (shake->offsets.empty()) break;
    }
    // About sixty steps at 1/60 s; the last one, at t = 1, adds a zero offset.
    EXPECT_NEAR(frames, 60, 2);
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, -10));
}

TEST_F(ShakeTest, ACurveAboveOneDoesNotEnlargeTheShake) {
    Step();
    AnimationCurve twice = AnimationCurve::Constant(0, 1, 2);
    AnimationCurve once = AnimationCurve::Constant(0, 1, 1);
    Random::InitState(3);
    shake->Shake(twice, 5, 1, 2);
    Vector3 a = shake->offsets.back();
    shake->offsets.clear();
    Random::InitState(3);
    shake->Shake(once, 5, 1, 2);
    Vector3 b = shake->offsets.back();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Vector3::zero());
}

TEST_F(ShakeTest, TwoShakesAddUp) {
    Step();
    shake->Shake(AnimationCurve::Constant(0, 1, 1), 2, 1, 5);
    shake->Shake(AnimationCurve::Constant(0, 1, 1), 3, 1, 7);
    Step();  // applies the two first offsets, then the coroutines add two more
    ASSERT_EQ(shake->offsets.size(), 2u);
    Vector3 sum = shake->offsets[0] + shake->offsets[1];
    EXPECT_EQ(shake->GetTotalOffset(), sum);
    Step();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, -10) + sum);
}

TEST_F(ShakeTest, DeactivationStopsTimedShakesForGood) {
    Step();
    shake->Shake(Ref<ShakeDefinition>(Definition(1, 1, 1)), 1.0f);
    Step();
    go->SetActive(false);
    go->SetActive(true);
    Step();  // applies what was added before the stop
    Step();
    EXPECT_TRUE(shake->offsets.empty());
    EXPECT_EQ(go->transform()->localPosition(), Vector3(3, 4, -10));
}

TEST_F(ShakeTest, AMissingDefinitionIsRefused) {
    EXPECT_THROW(shake->Shake(Ref<ShakeDefinition>(), 1.0f), ArgumentNullException);
}

} // namespace
