/*
 * Shows chosen layers through a second camera while the player confirms two pointers. Begin waits,
 * checks what it needs, then blocks input, hides tiles and turns on the camera and overlay; each
 * prompt is awaited under its own culling mask. OnEnd reverses these steps, and holdsInput_ tells
 * it whether the input block is this phase's to lift.
 */
#include "game/battle/fight/tutorials/Tutorial1Phase4.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/tutorials/TutorialBeastTileHighlightData.h"
#include "game/battle/fight/tutorials/TutorialHud.h"
#include "game/dialogue/TutorialPointPrompt.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

ENGINE_DEFINE_TYPE(Tutorial1Phase4, "DM") {
    type.Field("highlightCamera", &Tutorial1Phase4::highlightCamera);
    type.Field("firstHighlightMask", &Tutorial1Phase4::firstHighlightMask);
    type.Field("secondHighlightMask", &Tutorial1Phase4::secondHighlightMask);
    type.Field("firstPointPrompt", &Tutorial1Phase4::firstPointPrompt);
    type.Field("secondPointPrompt", &Tutorial1Phase4::secondPointPrompt);
    type.Field("highlightOverlay", &Tutorial1Phase4::highlightOverlay);
    type.Field("startDelay", &Tutorial1Phase4::startDelay);
}

void Tutorial1Phase4::OnBegin() { Engine::FireAndForget(Begin()); }

Engine::Task<> Tutorial1Phase4::Begin() {
    const std::shared_ptr<Tutorial1Phase4> self = Engine::SharedFrom(this);
    Engine::WaitForSeconds delay(startDelay);
    co_await delay;

    // The input service, highlight data and main camera are checked before anything is changed, so
    // a throw here leaves input unblocked and the tiles shown.
    Engine::Ref<Kelmo::KelmoInput> input = Kelmo::KelmoInput::I;
    if (!input) throw Engine::InvalidOperationException("The tutorial's highlight needs the input service.");
    highlight_ = TutorialHud::FightBeast()->GetComponent<TutorialBeastTileHighlightData>();
    if (!highlight_) throw Engine::InvalidOperationException("The tutorial beast has no TutorialBeastTileHighlightData.");
    Engine::Ref<Engine::Camera> main = Engine::Camera::main();
    if (!main) throw Engine::InvalidOperationException("The tutorial's highlight needs a main camera.");

    input->AddDisableRequest();
    // Set right with the request, so OnEnd gives back exactly one.
    holdsInput_ = true;
    highlight_->HideTiles();
    // Same orthographic size as the main camera, so both draw the scene at one scale.
    highlightCamera->orthographicSize(main->orthographicSize());
    highlightCamera->gameObject()->SetActive(true);
    highlightOverlay->enabled(true);

    highlightCamera->cullingMask(firstHighlightMask);
    Engine::Task<> first = firstPointPrompt->Show();
    co_await first;
    highlightCamera->cullingMask(secondHighlightMask);
    Engine::Task<> second = secondPointPrompt->Show();
    co_await second;
    NextPhase();
}

void Tutorial1Phase4::OnEnd() {
    if (highlightCamera) highlightCamera->gameObject()->SetActive(false);
    // Only the request this phase added is given back.
    if (holdsInput_) {
        // Cleared first, so a second OnEnd cannot give the request back twice.
        holdsInput_ = false;
        if (Kelmo::KelmoInput::I) Kelmo::KelmoInput::I->RemoveDisableRequest();
    }
    if (highlightOverlay) highlightOverlay->enabled(false);
    if (highlight_) highlight_->ShowTiles();
}

} // namespace DM
