#pragma once
// TutorialPointPrompt: points at something on screen and holds the tutorial
// until the player confirms. Show fades the prompt in (0.2 s), waits
// `inputDelay` seconds of scaled time with the continue indicator dimmed,
// then enables the UI map of its own input wrapper and completes on the first
// frame in which Submit or Click triggered (Submit tested first), starting the
// fade-out as it ends. Input given before then is not seen: the map is off.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/DunmarrowInput.h"

namespace DM {

class TutorialPointPrompt : public Engine::MonoBehaviour {
    ENGINE_TYPE(TutorialPointPrompt, Engine::MonoBehaviour)
public:
    static constexpr float FadeDuration = 0.2f;
    static constexpr float DimmedAlpha = 0.5f;

    TutorialPointPrompt() = default;

    // Serialized.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::CanvasGroup> continuePrompt;
    float inputDelay = 0.0f;

    // The prompt's own input-actions wrapper, made in Awake.
    std::shared_ptr<DunmarrowInput> input;

    Engine::Task<> Show();
    // Starts the fade-out and returns its tween.
    std::shared_ptr<Engine::Tweener<float>> Hide();

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
