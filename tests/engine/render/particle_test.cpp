// Particle systems: emission by rate and bursts over frames, lifetimes,
// stopping emission while particles live out their time, and liveness.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "support/EngineTest.h"

namespace RenderTests {
namespace {

using namespace Engine;

// Builds each system in a known, silent state, so that the counts below can be worked out by hand.
// The tests rely on a step of 1/60 s: at a rate of 60 that is one birth per frame, and a life of
// 0.5 s lasts 30 frames.
class ParticleTest : public Testing::EngineTest {
protected:
    // A system that does not start by itself: 60 particles a second, each living 0.5 s.
    static Ref<ParticleSystem> Make(const char* name = "Sparks") {
        Ref<GameObject> go = GameObject::New(name);
        Ref<ParticleSystem> ps = go->AddComponent<ParticleSystem>();
        // Adding the component to an active object has already started it, so it is stopped and
        // emptied before the settings change. The false keeps the call to this system alone.
        ps->Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps->main().playOnAwake = false;
        ps->main().startLifetime = 0.5f;
        ps->main().duration = 1.0f;
        ps->emission().rateOverTime = 60.0f;
        return ps;
    }
};

TEST_F(ParticleTest, PlayOnAwakeStartsWhenTheObjectBecomesActive) {
    Ref<GameObject> go = GameObject::New("Smoke");
    Ref<ParticleSystem> ps = go->AddComponent<ParticleSystem>();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    go->SetActive(false);
    // Deactivating leaves the system stopped, not paused, and activating the object again starts
    // it anew.
    EXPECT_TRUE(ps->isStopped());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, TheRateBirthsParticlesThatDieAfterTheirLifetime) {
    Ref<ParticleSystem> ps = Make();
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Step(10);
    EXPECT_EQ(ps->particleCount(), 10);
    // After 60 frames 60 particles were born, and those of the first 30 frames are dead.
    Step(50);
    // Each lives half a second: at most 30 at once.
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleTest, StoppingEmissionLetsTheParticlesLiveOutTheirTime) {
    Ref<ParticleSystem> ps = Make();
    ps->Play();
    Step(12);
    // A plain Stop ends births only. Until the last particle dies the system is in between:
    // neither playing nor stopped, yet alive.
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped());
    EXPECT_TRUE(ps->IsAlive());
    int frames = StepUntil([&] { return !ps->IsAlive(); }, 120);
    // The youngest particle was born around the twelfth frame and has about 30 frames left; one
    // frame either way is allowed.
    EXPECT_NEAR(frames, 30, 1);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, TurningEmissionOffKeepsPlayingWithoutBirths) {
    Ref<ParticleSystem> ps = Make();
    ps->Play();
    Step(6);
    ps->emission().enabled = false;
    int count = ps->particleCount();
    // The oldest particle is now about 12 frames old, well short of 30, so an unchanged count
    // proves that there were no births.
    Step(6);
    EXPECT_EQ(ps->particleCount(), count);
    Step(40);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // a looping system still plays
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleTest, ANonLoopingSystemStopsAfterItsDurationAndLastParticle) {
    Ref<ParticleSystem> ps = Make();
    ps->main().loop = false;
    // With no rate, the counts come from the bursts alone.
    ps->emission().rateOverTime = 0.0f;
    ps->emission().bursts = {ParticleSystemBurst{0.0f, 5}, ParticleSystemBurst{0.25f, 3}};
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 5);  // the burst at 0 comes with the start
    Step(20);
    EXPECT_EQ(ps->particleCount(), 8);  // the burst at 0.25 s came
    // At 35 frames, about 0.58 s, the three from 0.25 s live on until 0.75 s, and the duration of
    // 1 s still runs.
    Step(15);
    EXPECT_EQ(ps->particleCount(), 3);  // the first five died at 0.5 s
    EXPECT_TRUE(ps->isEmitting());
    Step(40);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isStopped());
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleTest, ALoopingSystemRepeatsItsBurstsEveryCycle) {
    Ref<ParticleSystem> ps = Make();
    ps->emission().rateOverTime = 0.0f;
    ps->emission().bursts = {ParticleSystemBurst{0.5f, 4}};
    // The long life outlasts the three seconds stepped here, so the count equals the births.
    ps->main().startLifetime = 10.0f;
    ps->Play();
    Step(120);
    // Two cycles of 1 s, with bursts at 0.5 s and 1.5 s: 2 * 4 = 8.
    EXPECT_EQ(ps->particleCount(), 8);
    // The third burst wants four more, but the cap leaves room for one.
    ps->main().maxParticles = 9;
    Step(60);
    EXPECT_EQ(ps->particleCount(), 9);
}

TEST_F(ParticleTest, CallsReachChildSystemsAndClearEmpties) {
    Ref<ParticleSystem> root = Make("Root");
    Ref<ParticleSystem> child = Make("Child");
    child->transform()->SetParent(root->transform(), false);
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    root->Emit(4);
    child->Emit(2);
    // The root must stop first: a playing system counts as alive even when it is empty. The false
    // spares the child.
    root->Stop(false);
    EXPECT_TRUE(root->IsAlive(false));
    root->Clear(false);
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive());  // its child still emits
    root->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(root->IsAlive());
}

TEST_F(ParticleTest, PausedSystemsHoldAndTimeScaleApplies) {
    Ref<ParticleSystem> ps = Make();
    ps->Play();
    Step(6);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    // Pausing holds ageing as well as births; 30 running frames would have replaced these six.
    Step(30);
    EXPECT_EQ(ps->particleCount(), 6);
    ps->Play();
    // At scale 0 frames pass but no time does. The scale is static state, so it is put back to 1
    // afterwards.
    Time::timeScale(0.0f);
    Step(30);
    Time::timeScale(1.0f);
    EXPECT_EQ(ps->particleCount(), 6);
}

} // namespace
} // namespace RenderTests
