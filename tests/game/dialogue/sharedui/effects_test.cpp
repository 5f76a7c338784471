// The particle effect over its systems' particle lifetimes, and the shine
// image's phase on every mesh rebuild.
#include <gtest/gtest.h>

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/dialogue/ButtonShineImage.h"
#include "game/dialogue/ParticleEffect.h"
#include "sharedui_fixture.h"

namespace SharedUITests {
namespace {

using DM::ButtonShineImage;
using DM::ParticleEffect;
using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Ref;

// Tests share only the finished counter, and MakeEffect is what connects it to onFinished. An
// effect added with AddComponent directly is not counted.
class ParticleEffectTest : public SharedUITest {
protected:
    // A looping system that births one particle a frame, each living 0.1 s (6 frames).
    static Ref<ParticleSystem> AddSystem(const Ref<GameObject>& go) {
        // loop keeps its default here. The first test relies on that default being true, since it
        // tells a collected system from one left alone by its loop flag.
        auto system = go->AddComponent<ParticleSystem>();
        system->main().startLifetime = 0.1f;
        system->main().duration = 1.0f;
        system->emission().rateOverTime = 60.0f;
        // The count starts from zero, so a test can check the state between Play and the first
        // birth, when particleCount is still 0.
        system->Clear();
        return system;
    }

    // Call this after AddSystem. The effect wakes inside AddComponent on an active object and
    // collects its systems there, so a system added later would not be in the list.
    Ref<ParticleEffect> MakeEffect(const Ref<GameObject>& go) {
        auto effect = go->AddComponent<ParticleEffect>();
        effect->onFinished += Engine::Delegate<void()>::Bind(this, [this] { ++finished; });
        return effect;
    }

    int finished = 0;
};

TEST_F(ParticleEffectTest, AwakeCollectsTheSystemsOfTheObjectAndItsActiveChildren) {
    auto root = GameObject::New("Effect");
    auto own = AddSystem(root);
    auto child = GameObject::New("Sparks");
    child->transform()->SetParent(root->transform());
    auto childSystem = AddSystem(child);
    auto grandchild = GameObject::New("Embers");
    grandchild->transform()->SetParent(child->transform());
    auto grandchildSystem = AddSystem(grandchild);
    auto hidden = GameObject::New("Hidden");
    hidden->transform()->SetParent(root->transform());
    // The system is added while the object is active and the object is switched off afterwards, so
    // only the inactive state can keep it out of the list.
    AddSystem(hidden);
    hidden->SetActive(false);
    root->AddComponent<Engine::Animator>();

    // The inactive holder delays the effect's waking until both flags are set. On an active root,
    // AddComponent would wake the effect at once, with the flags still at their defaults.
    auto holder = GameObject::New("Holder");
    holder->SetActive(false);
    root->transform()->SetParent(holder->transform());
    auto effect = root->AddComponent<ParticleEffect>();
    effect->disableLoopingInGame = true;
    effect->removeAnimatorInGame = true;
    EXPECT_FALSE(effect->systems) << "nothing is collected before the effect wakes";
    EXPECT_FALSE(effect->isAlive());
    holder->SetActive(true);

    ASSERT_TRUE(effect->systems);
    EXPECT_EQ(*effect->systems, (std::vector<Ref<ParticleSystem>>{own, childSystem, grandchildSystem}));
    for (const auto& system : *effect->systems) EXPECT_FALSE(system->main().loop);
    EXPECT_TRUE(hidden->GetComponent<ParticleSystem>()->main().loop) << "an inactive child is not the effect's";
    // The animator only has to be gone one frame after waking, so a removal that takes effect at
    // the end of the frame passes too.
    Step();
    EXPECT_FALSE(root->GetComponent<Engine::Animator>());
}

TEST_F(ParticleEffectTest, AfterStopEmittingItFinishesOnceTheLastParticleIsGone) {
    auto go = GameObject::New("Effect");
    auto system = AddSystem(go);
    auto effect = MakeEffect(go);
    effect->Play();
    EXPECT_TRUE(effect->isPlaying);
    EXPECT_TRUE(effect->isEmitting);
    // Ten frames outlast the six-frame life, so old particles are already dying while new ones are
    // born when emission stops.
    Step(10);
    ASSERT_GT(system->particleCount(), 0);
    EXPECT_TRUE(effect->isAlive());

    effect->StopEmitting();
    EXPECT_FALSE(effect->isEmitting);
    EXPECT_FALSE(system->emission().enabled);
    EXPECT_TRUE(effect->isPlaying);
    int frames = 0;
    while (system->particleCount() > 0) {
        // Bounds the wait: if particles stopped ageing, the test fails after 60 frames instead of
        // looping forever.
        ASSERT_LT(frames, 60);
        EXPECT_TRUE(effect->isAlive());
        Step();
        ++frames;
        EXPECT_EQ(finished, 0) << "particles were alive when this frame's Update ran";
    }
    // The youngest particle has about six frames left when emission stops. One frame either way
    // allows for the birth frame being counted or not and for rounding of 0.1 s.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 7);
    EXPECT_FALSE(effect->isAlive()) << "the system still plays, but holds no particle and emits nothing";
    // The effect's Update in the loop's last frame still saw a particle, so the finish can come
    // only in this extra frame.
    Step();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(effect->isPlaying);
    Step(20);
    EXPECT_EQ(finished, 1) << "once";
}

TEST_F(ParticleEffectTest, PlaySwitchesEmissionOnWithoutRestartingOrClearing) {
    auto go = GameObject::New("Effect");
    auto system = AddSystem(go);
    auto effect = MakeEffect(go);
    effect->StopEmitting();
    Step(3);
    // Emission is switched on behind the effect's back, so that Play meets a running system with
    // particles and a cycle time above zero. A restart would reset the time and a clear would
    // empty the count.
    system->emission().enabled = true;
    Step(3);
    const int particles = system->particleCount();
    const float cycleTime = system->time();
    ASSERT_GT(particles, 0);
    effect->Play();
    EXPECT_EQ(system->particleCount(), particles);
    EXPECT_FLOAT_EQ(system->time(), cycleTime);
    EXPECT_TRUE(system->emission().enabled);
}

TEST_F(ParticleEffectTest, AnEffectNeverPlayedNeverFinishes) {
    auto go = GameObject::New("Effect");
    auto system = AddSystem(go);
    // With the system stopped, isAlive is false from the start. If finishing depended on that
    // alone, the 30 frames below would raise the count.
    system->Stop();
    auto effect = MakeEffect(go);
    EXPECT_FALSE(effect->isAlive());
    Step(30);
    EXPECT_EQ(finished, 0);
}

TEST_F(ParticleEffectTest, WithoutSystemsItFinishesAtTheNextUpdateAfterEachPlay) {
    auto effect = MakeEffect(GameObject::New("Empty"));
    // A list that exists but is empty means the effect has woken and found nothing; before waking,
    // the list itself is unset.
    ASSERT_TRUE(effect->systems);
    EXPECT_TRUE(effect->systems->empty());
    Step(2);
    effect->Play();
    EXPECT_FALSE(effect->isAlive());
    EXPECT_EQ(finished, 0) << "not inside Play";
    Step();
    EXPECT_EQ(finished, 1);
    Step(5);
    EXPECT_EQ(finished, 1);
    effect->Play();
    Step();
    EXPECT_EQ(finished, 2) << "each play finishes once";
}

TEST_F(ParticleEffectTest, AStillEmittingEffectIsAliveBeforeItsFirstParticle) {
    auto go = GameObject::New("Effect");
    auto system = AddSystem(go);
    auto effect = MakeEffect(go);
    effect->Play();
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_TRUE(effect->isAlive());
    Step(5);
    EXPECT_EQ(finished, 0);
    // Stop ends the playing and Clear removes whatever is left of the five frames' particles, so
    // nothing keeps the effect alive at the next Update.
    system->Stop();
    system->Clear();
    Step();
    EXPECT_EQ(finished, 1) << "a system that stopped playing ends the effect";
}

class ShineImageTest : public SharedUITest {};

TEST_F(ShineImageTest, EveryRebuildDrawsANewPhaseIntoTheNormals) {
    auto canvas = Rect<Engine::Canvas>("Canvas");
    auto go = Rect<ButtonShineImage>("Shine", canvas);
    auto image = go->GetComponent<ButtonShineImage>();
    // The expected phases are drawn first and the generator is then seeded again, so the image
    // gets the same two values. Another draw between the second seeding and a rebuild would shift
    // the sequence and break the match.
    Engine::Random::InitState(7);
    const float expected[] = {Engine::Random::value(), Engine::Random::value()};
    Engine::Random::InitState(7);

    for (float phase : expected) {
        // One dirty mark and one frame make one rebuild, which must take exactly one random value;
        // a second draw would make the next expected phase wrong.
        image->SetVerticesDirty();
        Step();
        EXPECT_FLOAT_EQ(image->phase, phase);
        ASSERT_EQ(image->mesh().currentVertCount(), 4) << "an image's quad";
        for (const auto& vertex : image->mesh().vertices()) {
            EXPECT_FLOAT_EQ(vertex.normal.x, phase);
            EXPECT_FLOAT_EQ(vertex.normal.y, 0.0f);
            EXPECT_FLOAT_EQ(vertex.normal.z, 0.0f);
        }
    }
    // Two equal draws would let an image that keeps its first phase pass the loop above.
    EXPECT_NE(expected[0], expected[1]);

    // The rest of the mesh is an image's.
    auto plain = Rect<Engine::Image>("Plain", canvas)->GetComponent<Engine::Image>();
    plain->SetVerticesDirty();
    image->SetVerticesDirty();
    Step();
    // Both objects come from the same helper, under the same canvas and without resizing, so their
    // quads must match corner by corner.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(image->mesh().vertices()[i].position == plain->mesh().vertices()[i].position);
        EXPECT_EQ(image->mesh().indices(), plain->mesh().indices());
    }
}

}  // namespace
}  // namespace SharedUITests
