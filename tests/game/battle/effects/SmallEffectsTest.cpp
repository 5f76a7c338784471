// The small presentation components: self-destruction, the animation signal,
// and the UV and glass values written into property blocks.
#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"
#include "game/battle/fight/GlassMaterial.h"
#include "game/battle/fight/SelfDestruct.h"
#include "game/battle/fight/SignalAnimationComplete.h"
#include "game/battle/fight/UVMaterial.h"
#include "support/LogCapture.h"
#include "EffectsFixture.h"

namespace EffectsTests {
namespace {

using Engine::Vector4;

// Counts the animation-complete messages it receives.
class SignalReceiver : public Engine::MonoBehaviour {
    // Goes with ENGINE_DEFINE_TYPE below, which fills in the type's registration; the base named
    // here must match the C++ base class.
    ENGINE_TYPE(SignalReceiver, MonoBehaviour)
public:
    int received = 0;
    void Signal_OnAnimationComplete() { ++received; }
};

ENGINE_DEFINE_TYPE(SignalReceiver, "Testing") {
    // Ties the message's name to the method. The signal arrives by that name, so without this
    // entry the counter would stay at 0.
    type.Receiver("Signal_OnAnimationComplete", &SignalReceiver::Signal_OnAnimationComplete);
}

class SmallEffectsTest : public EffectsTest {};

TEST_F(SmallEffectsTest, SelfDestructionComesWhenTheLifetimeIsReached) {
    Ref<GameObject> instant = GameObject::New("Instant");
    instant->AddComponent<DM::SelfDestruct>();
    Ref<GameObject> later = GameObject::New("Later");
    // At 60 frames a second 0.1 s is six frames, and the object must go in the update that reaches
    // it.
    later->AddComponent<DM::SelfDestruct>()->lifetime = 0.1f;
    Step();
    EXPECT_FALSE(instant) << "a lifetime of 0 ends in the first update";
    EXPECT_TRUE(later);
    // Five frames in total, 0.083 s, so still short of the lifetime.
    Step(4);
    EXPECT_TRUE(later);
    // Seven frames in total, 0.117 s. The sixth falls right on 0.1 s, where float rounding could
    // decide either way, so it is not checked by itself.
    Step(2);
    EXPECT_FALSE(later);
}

// Builds a two-state animator whose "away" parameter controls when the signalling state is left
// and entered again.
class SignalTest : public SmallEffectsTest {
protected:
    // A looping one-second state that signals, and a way out of it.
    Ref<SignalReceiver> MakeAnimated() {
        clip = Engine::AnimationClip::New("Spin");
        clip->length(1.0f);
        clip->isLooping(true);
        controller = Engine::AnimatorController::New("spinner");
        controller->AddParameter("away", Engine::AnimatorControllerParameterType::Bool);
        auto& layer = controller->AddLayer("Base Layer");
        auto& spin = layer.AddState("Spin", clip);
        spin.AddStateMachineBehaviour<DM::SignalAnimationComplete>();
        // The condition is the sole way out of the state, so the clip goes on looping until a test
        // sets "away"; clearing it leads back from Rest and starts a new visit.
        spin.AddTransition("Rest").AddCondition(Engine::AnimatorConditionMode::If, 0, "away");
        layer.AddState("Rest").AddTransition("Spin").AddCondition(Engine::AnimatorConditionMode::IfNot, 0, "away");
        Ref<GameObject> go = GameObject::New("Spinner");
        auto animator = go->AddComponent<Engine::Animator>();
        animator->runtimeAnimatorController(Ref<Engine::RuntimeAnimatorController>(controller));
        return go->AddComponent<SignalReceiver>();
    }
    // Members, not locals, so that the clip and controller outlive MakeAnimated, which passes the
    // animator just a Ref to the controller.
    std::shared_ptr<Engine::AnimationClip> clip;
    std::shared_ptr<Engine::AnimatorController> controller;
};

TEST_F(SignalTest, ALoopingStateSignalsOncePerVisit) {
    // 1/64 is exact in binary, so 64 frames add up to the one-second loop without rounding: 60
    // frames are 0.94 s and 70 are 1.09 s.
    Engine::Time::frameTime(1.0 / 64.0);
    auto receiver = MakeAnimated();
    Testing::LogCapture log;
    Step(60);
    EXPECT_EQ(receiver->received, 0) << "under one loop";
    Step(10);
    EXPECT_EQ(receiver->received, 1);
    EXPECT_TRUE(log.Contains("Spinner :: Spin :: complete"));
    // 200 frames by now, or 3.125 s, so the end of the loop has been passed three times.
    Step(130);
    EXPECT_EQ(receiver->received, 1) << "later loops of the same visit stay silent";
    auto animator = receiver->GetComponent<Engine::Animator>();
    animator->SetBool("away", true);
    // A few frames let the transition finish before the parameter is turned back; otherwise the
    // state might not be left and entered anew.
    Step(3);
    animator->SetBool("away", false);
    Step(3);
    Step(70);
    EXPECT_EQ(receiver->received, 2) << "a new visit signals again";
}

TEST_F(SmallEffectsTest, ASignalWithoutAnAnimatorIsOnlyLogged) {
    DM::SignalAnimationComplete signal;
    Testing::LogCapture log;
    // Called directly with no animator: the one log entry is written, but signalled stays false
    // because no message went out.
    signal.Signal(nullptr, 0);
    EXPECT_FALSE(signal.signalled);
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(log.size(), 1);
}

TEST_F(SmallEffectsTest, UVValuesGoToTheRenderersBlock) {
    Ref<GameObject> go = GameObject::New("Patterned");
    // Inactive while it is built, so the component does not wake, and write its defaults, before
    // the settings below are in place.
    go->SetActive(false);
    go->AddComponent<Engine::MeshFilter>();
    auto renderer = go->AddComponent<Engine::MeshRenderer>();
    auto uv = go->AddComponent<DM::UVMaterial>();
    uv->uniformScale = true;
    uv->scale = 0.25f;
    uv->flipY = true;
    uv->offset = Vector2(0.5f, 0.0f);
    uv->rotation = -30.0f;
    go->SetActive(true);  // wakes: writes the values
    Engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    // The scale counts downwards from 1: 1 - 0.25 = 0.75 on both axes, and flipY then negates y.
    EXPECT_EQ(uv->tiling, Vector2(0.75f, -0.75f));
    EXPECT_EQ(block.GetVector(DM::UVMaterial::TilingID()), Vector4(0.75f, -0.75f, 0.0f, 0.0f));
    EXPECT_EQ(block.GetVector(DM::UVMaterial::OffsetID()), Vector4(0.5f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(block.GetFloat(DM::UVMaterial::RotationID()), -30.0f);
    EXPECT_FALSE(block.HasProperty(DM::UVMaterial::MainTexID())) << "no texture set";

    // Without uniform scaling the derivation runs the other way, from the tiling to the scale and
    // flips. The scale comes from x: 1 - |-0.4| = 0.6, and the negative sign sets flipX. The
    // positive y clears the flipY set above.
    uv->uniformScale = false;
    uv->tiling = Vector2(-0.4f, 2.0f);
    uv->OnValidate();
    EXPECT_FLOAT_EQ(uv->scale, 0.6f);
    EXPECT_TRUE(uv->flipX);
    EXPECT_FALSE(uv->flipY);
}

TEST_F(SmallEffectsTest, UVValuesWithoutARendererOnlyKeepTheSettingsInLine) {
    Ref<GameObject> go = GameObject::New("Bare");
    auto uv = go->AddComponent<DM::UVMaterial>();
    uv->uniformScale = true;
    uv->scale = 0.5f;
    // With no renderer there is no block to write, yet the tiling must still be brought in line
    // with the scale: 1 - 0.5 = 0.5.
    uv->UpdateMaterial();
    EXPECT_EQ(uv->tiling, Vector2(0.5f, 0.5f));
}

TEST_F(SmallEffectsTest, GlassTiltsByDrawOrderWithAFreshPhaseEachTime) {
    auto tile = MakeTile("Glass");
    // Set before the component is added, because the component reads the order when it wakes and
    // writes it as the tilt.
    tile->orderInLayer(7);
    auto glass = tile->gameObject()->AddComponent<DM::GlassMaterial>();
    // Fetches the block anew at each call, so a value read after OnValidate is not a stale copy.
    const auto values = [&] { return Block(tile); };
    EXPECT_EQ(values().GetFloat(DM::GlassMaterial::GlossTiltID()), 7.0f);
    const float phase = values().GetFloat(DM::GlassMaterial::GlossPhaseID());
    EXPECT_GE(phase, 0.0f);
    EXPECT_LE(phase, 6.28f);
    // With the automatic tilt off, the tile's order of 7 is ignored and glossTilt is written as
    // given.
    glass->autoTilt = false;
    glass->glossTilt = 0.5f;
    glass->OnValidate();
    EXPECT_EQ(values().GetFloat(DM::GlassMaterial::GlossTiltID()), 0.5f);
    // The phase is drawn again with each write, so it is compared with the earlier one and not
    // with a fixed number.
    EXPECT_NE(values().GetFloat(DM::GlassMaterial::GlossPhaseID()), phase);
}

} // namespace
} // namespace EffectsTests
