#pragma once
// CanvasGroupFader: fades the canvas group on its object in (Show) or sets it
// fully visible at once (Skip). With autoHide the panel starts invisible;
// without it the panel keeps the alpha it was placed with until it is shown
// or skipped.
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/scoring/IAnimatedView.h"

namespace DM {

class CanvasGroupFader : public Engine::MonoBehaviour, public IAnimatedView {
    ENGINE_TYPE(CanvasGroupFader, Engine::MonoBehaviour)
public:
    CanvasGroupFader() = default;

    // Serialized.
    float duration = 1.0f;
    bool autoHide = true;

    // The group on this object, found in Awake.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    void Hide();
    // Fades the alpha from where it is to 1 over `duration`; the await of the
    // fade is bound to the token (the fade itself plays on when cancelled).
    Engine::Task<> Show(Engine::CancellationToken token) override;
    // Kills the group's tweens, completing them, then sets the alpha to 1.
    void Skip() override;

protected:
    void Awake() override;
};

} // namespace DM
