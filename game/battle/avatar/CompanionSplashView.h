#pragma once
// CompanionSplashView: the full-screen announcement of a companion that
// interrupts the rampage. Hidden except while it plays: it shows the
// companion's splash image and line, plays the companion's appear animation
// (a trigger named after the companion data asset) and sound, waits for the
// animation's end event, then fades out over one second. The splash images
// are preloaded into the battle asset group when the fight starts.
#include "engine/animation/Animator.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "kelmo/localization/LocalizedText.h"

namespace DM {

class BattleCompanion;
class CompanionData;

class CompanionSplashView : public Engine::MonoBehaviour {
    ENGINE_TYPE(CompanionSplashView, MonoBehaviour)
public:
    // Seconds of the fade after the animation.
    static constexpr float kFadeDuration = 1.0f;

    CompanionSplashView() = default;

    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Kelmo::LocalizedText> textEvent;
    // Set by the animation's end event.
    bool isAnimationFinished = false;

    // The label the splash image of a companion is loaded under.
    static Engine::String SplashLabel(const Engine::Ref<CompanionData>& data);

    // Starts loading every companion's splash image; nothing is awaited.
    Engine::Task<> OnFightStart();
    Engine::Task<> Play(Engine::Ref<BattleCompanion> companion);
    // Animation event at the end of the splash animation.
    void Signal_AnimationFinished();

protected:
    void Start() override;
    void OnDestroy() override;
};

} // namespace DM
