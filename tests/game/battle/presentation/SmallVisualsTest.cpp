// The turn indicator's fades, auto-hide, spin and pulse, and the small battle
// visuals: the knockout stars, the fading step trace and the particle object
// that removes itself.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/avatar/AvatarKnockoutStars.h"
#include "game/battle/avatar/IndicatorView.h"
#include "game/battle/avatar/ParticleSelfDestruct.h"
#include "game/battle/avatar/StepEffect.h"
#include "game/battle/fight/Entity.h"
#include "PresentationFixture.h"

namespace PresentationTests {
namespace {

using AvatarTests::AvatarTest;

// Counts the hides while still fading.
class CountingIndicator : public DM::IndicatorView {
public:
    // Both kinds of hide land here: a test's direct call and the one the auto-hide timer makes,
    // since that goes through the virtual method.
    int32_t hides = 0;
    void Hide() override {
        ++hides;
        IndicatorView::Hide();
    }
};

// Shared base for tests that change the frame time or need a component configured before it wakes.
class VisualsTest : public AvatarTest {
protected:
    void TearDown() override {
        // The frame time is static, so a value such as 0.25 set by one test would carry over into
        // the next and change how much time its steps cover.
        Engine::Time::frameTime(1.0 / 60.0);
        AvatarTest::TearDown();
    }
    // An inactive object with the component T, set up by `configure`, then activated.
    template <class T, class Configure>
    static Ref<T> Build(const char* name, Configure configure, std::initializer_list<const Engine::TypeInfo*> more = {}) {
        Ref<GameObject> go = GameObject::New(name);
        // Switched off before anything is added, so T wakes only at the activation below, when
        // `configure` has filled its fields. The extra components go on before T, so `configure`
        // can already fetch them from the object.
        go->SetActive(false);
        for (const Engine::TypeInfo* type : more) go->AddComponent(*type);
        Ref<T> made = go->AddComponent<T>();
        configure(made);
        go->SetActive(true);
        return made;
    }
    static float Alpha(const Ref<Engine::SpriteRenderer>& sprite) { return sprite->color().a; }
};

class IndicatorTest : public VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        sprite = GameObject::New<Engine::SpriteRenderer>("Marker")->GetComponent<Engine::SpriteRenderer>();
        // Alpha 0 is the hidden state the fades start from. The uneven scale of 2, 2, 1 lets the
        // pulse test tell an amount added to each axis from a factor.
        sprite->color(Engine::Color(1.0f, 1.0f, 1.0f, 0.0f));
        sprite->transform()->localScale(Vector3(2.0f, 2.0f, 1.0f));
        // Added last, so the component finds the alpha and scale already in place; the pulse is
        // expected around this scale.
        indicator = sprite->gameObject()->AddComponent<CountingIndicator>();
    }
    Ref<Engine::SpriteRenderer> sprite;
    Ref<CountingIndicator> indicator;
};

TEST_F(IndicatorTest, ShowAndHideFadeAndEachCompletesTheRunningFadeFirst) {
    indicator->Show();
    // Six frames are 0.1 s, inside the fade-in. The 15 frames after the hide are 0.25 s, inside
    // the longer fade-out, and the last 12 are 0.2 s, enough to finish a fade-in.
    Step(6);
    EXPECT_GT(Alpha(sprite), 0.0f);
    EXPECT_LT(Alpha(sprite), 1.0f);

    indicator->Hide();
    EXPECT_EQ(Alpha(sprite), 1.0f) << "the fade-in was completed first";
    Step(15);
    EXPECT_GT(Alpha(sprite), 0.0f);
    EXPECT_LT(Alpha(sprite), 1.0f);

    indicator->Show();
    EXPECT_EQ(Alpha(sprite), 0.0f) << "the fade-out was completed first";
    Step(12);
    EXPECT_EQ(Alpha(sprite), 1.0f);
    EXPECT_EQ(indicator->autoHideTimer, 0.0f) << "no auto-hide unless asked";
}

TEST_F(IndicatorTest, TheAutoHideFiresOnTheFirstFrameItsTimerDropsBelowZero) {
    Engine::Time::frameTime(0.25);  // exact in binary, so the timer meets 0 exactly
    indicator->autoHide = true;
    indicator->autoHideTime = 0.5f;
    // Show loads the timer from autoHideTime, so both settings must be made before it.
    indicator->Show();
    EXPECT_EQ(indicator->autoHideTimer, 0.5f);

    // The timer runs 0.5, 0.25, 0. Only the third frame takes it to -0.25, below zero, and hides
    // the marker.
    Step(2);
    EXPECT_EQ(indicator->autoHideTimer, 0.0f);
    EXPECT_EQ(indicator->hides, 0) << "not at exactly 0";
    Step();
    EXPECT_EQ(indicator->hides, 1) << "a timer that met 0 exactly still runs out";
    Step(4);
    EXPECT_EQ(indicator->hides, 1) << "once";
}

TEST_F(IndicatorTest, ItSpinsAndPulsesWhetherShownOrNot) {
    Step(15);  // a quarter second, never shown
    // Clockwise is negative about z, and the angle reads back within 0 to 360, so -90 appears as
    // 270.
    EXPECT_NEAR(indicator->transform()->localEulerAngles().z, 270.0f, 1e-2f) << "90 degrees clockwise";
    // Computed after the steps, from the same time the last frame used. The sine's speed is 1 and
    // its magnitude 0.2, and the result is added to z as well.
    const float pulse = Engine::Mathf::Sin(Engine::Time::time() * 1.0f) * 0.2f;
    EXPECT_NEAR(indicator->transform()->localScale().x, 2.0f + pulse, 1e-5f);
    EXPECT_NEAR(indicator->transform()->localScale().z, 1.0f + pulse, 1e-5f);
    EXPECT_EQ(Alpha(sprite), 0.0f);
}

class StarsTest : public VisualsTest {
protected:
    void SetUp() override {
        VisualsTest::SetUp();
        avatar = MakeAvatar();
        stars = Build<DM::AvatarKnockoutStars>("Stars", [this](const Ref<DM::AvatarKnockoutStars>& s) {
            // The avatar and the stars must be set before activation: waking hooks the avatar's
            // entity and spaces the angles by the number of stars, here 360 / 3 = 120 degrees
            // apart.
            s->avatar = avatar;
            for (int i = 0; i < 3; ++i) {
                Ref<GameObject> star = GameObject::New("Star");
                star->transform()->SetParent(s->transform(), false);
                s->stars.push_back(star->transform());
            }
        });
    }
    Ref<Avatar> avatar;
    Ref<DM::AvatarKnockoutStars> stars;
};

TEST_F(StarsTest, TheStarsShowOnlyWhileTheAvatarIsDownAndRunRoundFromEvenAngles) {
    EXPECT_FALSE(stars->gameObject()->activeSelf());
    EXPECT_EQ(stars->angles, (std::vector<float>{0.0f, 120.0f, 240.0f}));
    Step(15);
    EXPECT_EQ(stars->angles[0], 0.0f) << "hidden stars stand still";

    // Raising the event directly avoids a whole fight. The task is already complete on return, so
    // the stars can be checked without a step.
    Task<> died = avatar->entity()->onDie->Invoke(nullptr);
    EXPECT_TRUE(died.IsCompletedSuccessfully());
    EXPECT_TRUE(stars->gameObject()->activeSelf());
    Step(15);  // a quarter second at 360 degrees a second
    const std::vector<float> expected = {90.0f, 210.0f, 330.0f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(stars->angles[i], expected[i], 1e-3f) << i;
    // At 90 degrees the first star is at the right end of the 10 by 5 ellipse.
    const Vector3 first = stars->stars[0]->localPosition();
    // x is at its extreme and y is 0 at 90 degrees, so x follows the sine of the angle and y the
    // cosine.
    EXPECT_NEAR(first.x, 5.0f, 1e-4f);
    EXPECT_NEAR(first.y, 0.0f, 1e-4f);
    // Sixty frames add a full 360 degrees, which carries every star past the end of the circle:
    // without wrapping, the first would read 450.
    Step(60);
    for (float angle : stars->angles) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }

    Task<> back = avatar->entity()->onResurrect->Invoke();
    EXPECT_TRUE(back.IsCompletedSuccessfully());
    EXPECT_FALSE(stars->gameObject()->activeSelf());
}

TEST_F(StarsTest, DestroyedStarsLeaveTheEntitysEvents) {
    // Destroyed at once rather than at the end of a frame, so the events below are raised with the
    // stars already gone. A handler left behind would run on a destroyed component.
    Engine::Object::DestroyImmediate(Ref<Engine::Object>(stars->gameObject()));
    Task<> died = avatar->entity()->onDie->Invoke(nullptr);
    Task<> back = avatar->entity()->onResurrect->Invoke();
    EXPECT_TRUE(died.IsCompletedSuccessfully());
    EXPECT_TRUE(back.IsCompletedSuccessfully());
}

TEST_F(VisualsTest, AStepTraceFadesWithTheEaseInCurveAndGoesInTheFirstFrameAtItsDuration) {
    Engine::Time::frameTime(1.0 / 64.0);  // exact in binary: 64 frames make one second
    Ref<Engine::SpriteRenderer> sprite;
    Ref<DM::StepEffect> step = Build<DM::StepEffect>(
        "Step",
        [&](const Ref<DM::StepEffect>& s) {
            sprite = s->GetComponent<Engine::SpriteRenderer>();
            // The authored alpha of 1 is replaced, as the fade starts from 0.3. Unequal red and
            // green show that the fade leaves the colour itself alone.
            sprite->color(Engine::Color(1.0f, 0.5f, 0.25f, 1.0f));
            s->stepSprite = sprite;
            s->fadeDuration = 1.0f;
        },
        {&Engine::TypeOf<Engine::SpriteRenderer>()});
    // A reference to the object itself, which turns false once the object is destroyed.
    Ref<GameObject> trace(step->gameObject());

    Step();  // Start: the first frame's time is counted at once
    // Alpha is 0.3 times the square of the time left: 63/64 after one frame, then one half after
    // 32 frames, giving 0.3 * 0.25 = 0.075.
    EXPECT_NEAR(Alpha(sprite), 0.3f * (63.0f / 64.0f) * (63.0f / 64.0f), 1e-6f);
    Step(31);
    EXPECT_NEAR(Alpha(sprite), 0.075f, 1e-6f);
    EXPECT_EQ(sprite->color().r, 1.0f);
    EXPECT_EQ(sprite->color().g, 0.5f);
    Step(32);
    EXPECT_TRUE(trace) << "the last step set alpha 0";
    EXPECT_EQ(Alpha(sprite), 0.0f);
    Step();
    EXPECT_FALSE(trace) << "gone in the frame that found a full second";
}

TEST_F(VisualsTest, AParticleObjectGoesWhenItsSystemStopsEmittingButALoopNeverDoes) {
    struct Case {
        const char* name;
        bool loop;
        bool playOnAwake;
        int frames;
        bool alive;
    };
    // The 0.1 s duration is six frames, so three frames fall within the burst and twelve well past
    // it. A system that never plays is not emitting, so its object goes in the first frame. The
    // loop is watched for ten seconds.
    for (const Case c : {Case{"never played", false, false, 1, false},
                         Case{"a short burst, still emitting", false, true, 3, true},
                         Case{"a short burst, done", false, true, 12, false},
                         Case{"a loop", true, true, 600, true}}) {
        Ref<DM::ParticleSelfDestruct> destruct = Build<DM::ParticleSelfDestruct>(
            "Particles",
            [&](const Ref<DM::ParticleSelfDestruct>& d) {
                Ref<Engine::ParticleSystem> system = d->GetComponent<Engine::ParticleSystem>();
                system->main().loop = c.loop;
                system->main().duration = 0.1f;
                system->main().playOnAwake = c.playOnAwake;
                // Nothing here assigns `particles`; Reset finds the system on the same object,
                // which the assertion after the build confirms.
                d->Reset();
            },
            {&Engine::TypeOf<Engine::ParticleSystem>()});
        ASSERT_TRUE(destruct->particles) << c.name;
        Ref<GameObject> go(destruct->gameObject());
        Step(c.frames);
        EXPECT_EQ(static_cast<bool>(go), c.alive) << c.name;
        // Survivors are removed so that they don't keep running during the next case.
        if (go) Engine::Object::DestroyImmediate(Ref<Engine::Object>(go));
    }
}

} // namespace
} // namespace PresentationTests
