// The orbit demo: wobble and damping, drag, flicks, right click, boost and
// stop, and standing still while a pause runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "kelmo/demo/Rotato.h"
#include "kelmo/menus/PauseMenuController.h"
#include "pointer_fixture.h"
#include "support/LogCapture.h"

namespace {

using namespace Engine;
using Kelmo::Rotato;

// Adds a spinner to the running input service. Next steps it by one frame, so a test sets the
// state, queues input, calls Next and reads spin and angles.
class RotatoTest : public Testing::PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        // Set before the component is added, so whatever it draws at random when it wakes repeats
        // from run to run.
        Random::InitState(7);
        rotato = GameObject::New("Spinner")->AddComponent<Rotato>();
        // Without this the wobble would change the spin in each frame and the exact comparisons
        // below would fail.
        rotato->wobbleStrength = 0.0f;
    }
    void TearDown() override {
        // The pause flag is static and would leave the spinner of the next test standing still.
        Kelmo::PauseMenuController::isActive = false;
        PointerTest::TearDown();
    }
    Ref<Rotato> rotato;
    // Matches the frame that SetUp ran at 1.0; Next goes on from there in steps of one frame time.
    double now = 1.0;
    void Next() {
        now += 1.0 / 64.0;
        At(now);
    }
};

TEST_F(RotatoTest, AwakeSeedsTheWobbleAndRollsHalfATurn) {
    EXPECT_TRUE(rotato->angles == Vector3(0, 0, 180));
    ASSERT_EQ(rotato->wobbleSeeds.size(), 3u);
    for (float seed : rotato->wobbleSeeds) {
        EXPECT_GE(seed, 0.0f);
        EXPECT_LE(seed, 100.0f);
    }
}

TEST_F(RotatoTest, TheWobbleAddsAtMostItsStrengthPerAxisBeforeDamping) {
    rotato->wobbleStrength = 2.0f;
    // Damping would shrink the spin in the same frame and hide how much the wobble added.
    rotato->damping = 0.0f;
    Next();
    for (int k = 0; k < 3; ++k) {
        EXPECT_LE(Mathf::Abs(rotato->spin[k]), 2.0f);
    }
    // Guards against a wobble that adds nothing, which would also pass the upper limit.
    EXPECT_FALSE(rotato->spin == Vector3::zero());
}

TEST_F(RotatoTest, BoostAddsAThousandOnEveryAxisAndStopClearsTheSpin) {
    rotato->damping = 0.0f;
    Harness::Press(*keyboard->FindKey("b"));
    Next();
    EXPECT_TRUE(rotato->spin == Vector3(1000, 1000, 1000));
    Harness::Release(*keyboard->FindKey("b"));
    Next();
    // Two frames have run but the angles show one frame of spin, 1000 / 64 = 15.625 degrees: the
    // spin gained in a frame turns the object from the next frame on. The z angle starts at 180
    // and is not wrapped.
    EXPECT_TRUE(rotato->angles == Vector3(1000.0f / 64, 1000.0f / 64, 180 + 1000.0f / 64));
    Harness::Press(*keyboard->FindKey("s"));
    Next();
    // Damping is 0, so the zero comes from the stop action and not from decay.
    EXPECT_TRUE(rotato->spin == Vector3::zero());
}

TEST_F(RotatoTest, TheSpinDecaysByDampingTimesFrameTime) {
    rotato->damping = 64.0f;  // one degree per second per frame
    rotato->spin = Vector3(10, 0, 0);
    Next();
    // 64 x 1/64 = 1 is taken off: 10 - 1 = 9.
    EXPECT_FLOAT_EQ(rotato->spin.x, 9.0f);
}

TEST_F(RotatoTest, ARightClickAndAFlickAddSpin) {
    rotato->damping = 0.0f;
    rotato->OnFlick(std::make_shared<Kelmo::Flick>(Kelmo::Flick{Vector2(0, 1), 100.0f, Vector2(0, 0)}));
    // A tenth of the 100, with the sign turned: an upward flick gives negative y spin. The right
    // click below adds 1000 to this, hence 990.
    EXPECT_TRUE(rotato->spin == Vector3(0, -10, 0));
    Harness::Move(*mouse, {500, 500});
    Harness::Press(mouse->rightButton());
    Next();
    EXPECT_TRUE(rotato->spin == Vector3(1000, 990, 1000)) << "the right click arrived through the input service";
}

TEST_F(RotatoTest, ADragFollowsThePointerAndHoldsTheSpinAtZero) {
    rotato->damping = 0.0f;
    rotato->spin = Vector3(50, 50, 50);
    Harness::Move(*mouse, {500, 500});
    Next();
    Harness::Press(mouse->leftButton());
    Next();
    // Sampled after the press frame, so the difference below is the drag alone.
    const Vector3 before = rotato->angles;
    EXPECT_TRUE(rotato->spin == Vector3::zero());
    Harness::Move(*mouse, {510, 490});
    Next();
    // The pointer moves by (10, -10) and both angles grow by 10: one degree per pixel, with the
    // downward movement counted as positive.
    EXPECT_FLOAT_EQ(rotato->angles.x, before.x + 10.0f);
    EXPECT_FLOAT_EQ(rotato->angles.y, before.y + 10.0f);
    EXPECT_TRUE(rotato->spin == Vector3::zero());
}

TEST_F(RotatoTest, WhilePausedNothingMovesAndNoActionIsRead) {
    // Damping keeps its default here, so an unchanged spin shows that the decay is skipped too,
    // along with the boost from the key.
    rotato->spin = Vector3(100, 0, 0);
    Kelmo::PauseMenuController::isActive = true;
    const Vector3 before = rotato->angles;
    const Quaternion rotation = rotato->transform()->rotation();
    Harness::Press(*keyboard->FindKey("b"));
    Next();
    EXPECT_TRUE(rotato->angles == before);
    EXPECT_TRUE(rotato->spin == Vector3(100, 0, 0));
    EXPECT_TRUE(rotato->transform()->rotation() == rotation);
}

TEST_F(RotatoTest, TheRotationComposesRollPitchAndYawAboutWorldAxes) {
    rotato->damping = 0.0f;
    // x holds the yaw and z the roll. The spin is zero, so the frame applies these angles as they
    // are.
    rotato->angles = Vector3(90, 0, 180);
    Next();
    const Vector3 f = rotato->transform()->rotation() * Vector3::forward();
    // Yaw 90 about up turns forward to right, then the roll of 180 about forward flips it.
    EXPECT_NEAR(f.x, -1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
}

} // namespace
