#pragma once
// TutorialPrompt: a hint that fades in and out and shows one of two contents,
// one for mouse and keyboard and one for a gamepad, following the device in
// use while it is enabled (the platform state's change callbacks). Either
// content may be missing. With touch or pen in use, enabling leaves the
// contents as they are.
#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace DM {

class TutorialPrompt : public Engine::MonoBehaviour {
    ENGINE_TYPE(TutorialPrompt, Engine::MonoBehaviour)
public:
    TutorialPrompt() = default;

    // Serialized.
    Engine::Ref<Engine::GameObject> mouseContent;
    Engine::Ref<Engine::GameObject> controllerContent;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float fadeDuration = 0.2f;

    void OnChangedToMouse();
    void OnChangedToGamepad();
    // Fade to fully shown, or hidden, over fadeDuration; complete with the tween.
    Engine::Task<> Show();
    Engine::Task<> Hide();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
