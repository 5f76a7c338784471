#pragma once
// Tutorial1Phase4: the highlight. After a short delay it blocks the player's
// fight input (the pointing prompts read their own), hides the tiles the
// beast's highlight data names, shows the highlight camera over the scene and
// points at two things in turn, each confirmed by the player; then moves on.
// Ending the phase undoes all of it.
#include "engine/async/Task.h"
#include "engine/core/Behaviour.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

class TutorialBeastTileHighlightData;
class TutorialPointPrompt;

class Tutorial1Phase4 : public TutorialPhase {
    ENGINE_TYPE(Tutorial1Phase4, void)
public:
    // Serialized.
    Engine::Ref<Engine::Camera> highlightCamera;
    Engine::LayerMask firstHighlightMask;
    Engine::LayerMask secondHighlightMask;
    Engine::Ref<TutorialPointPrompt> firstPointPrompt;
    Engine::Ref<TutorialPointPrompt> secondPointPrompt;
    Engine::Ref<Engine::Behaviour> highlightOverlay;
    float startDelay = 0.5f;

    void OnBegin() override;
    void OnEnd() override;

private:
    Engine::Task<> Begin();

    Engine::Ref<TutorialBeastTileHighlightData> highlight_;
    bool holdsInput_ = false;
};

} // namespace DM
