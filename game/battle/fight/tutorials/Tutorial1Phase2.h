#pragma once
// Tutorial1Phase2: at the first player turn, fades in the beast panel's name
// and element, then slides in the first ability button (the others stay
// hidden) and moves on once it is in place.
#include <cstdint>

#include "engine/async/Task.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class Tutorial1Phase2 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase2, void)
public:
    // Serialized.
    float revealFadeDuration = 0.5f;
    float revealHoldDuration = 0.35f;
    float buttonSlideDuration = 0.5f;
    // A tween ease (Engine::Ease); 6 is OutQuad.
    int32_t buttonSlideEase = 6;

    void OnBegin() override;
    void OnEnd() override {}

private:
    Engine::Task<> Begin();
};

} // namespace DM
