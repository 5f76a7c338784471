/*
 * Steps through a tutorial's phases and plays conversations one at a time. The position is
 * phaseIndex: it starts at -1, points into phases while the tutorial runs and rests at their count
 * after the last. SetupPhases must come before the first NextPhase, or there is no phase to begin.
 * ShowConvo does not depend on the phases and uses isShowingConvo_ as its gate.
 */
#include "game/dialogue/TutorialController.h"

#include <exception>

#include "engine/async/Waits.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/Format.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "game/dialogue/DialogueOverlayController.h"
#include "game/dialogue/TutorialPhase.h"

namespace DM {

using Engine::Ref;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(TutorialController, "DM") {
    type.Field("dialogueOverlay", &TutorialController::dialogueOverlay);
}

void TutorialController::Awake() { Init(); }

std::shared_ptr<TutorialPhase> TutorialController::currentPhase() const {
    // A missing list counts as 0 phases, so any index is out of range.
    const int32_t count = phases ? static_cast<int32_t>(phases->size()) : 0;
    if (phaseIndex < 0 || phaseIndex >= count)
        throw Engine::IndexOutOfRangeException(
            Engine::Format("The tutorial has no current phase (phase {0} of {1}).", phaseIndex, count));
    return (*phases)[static_cast<std::size_t>(phaseIndex)];
}

void TutorialController::SetupPhases(std::vector<std::shared_ptr<TutorialPhase>> list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i])
            throw Engine::ArgumentException(
                Engine::Format("Tutorial phase {0} of {1} is not a phase.", static_cast<int32_t>(i),
                               static_cast<int32_t>(list.size())));
    }
    phases = std::make_shared<std::vector<std::shared_ptr<TutorialPhase>>>(std::move(list));
    const Ref<TutorialController> self(this);
    // The list is stored first, so a phase can already reach it through the controller in its
    // Init.
    for (const std::shared_ptr<TutorialPhase>& phase : *phases) phase->Init(self);
}

void TutorialController::NextPhase() {
    const int32_t count = phases ? static_cast<int32_t>(phases->size()) : 0;
    // With 3 phases, the first three calls take the index from -1 to 0, 1 and 2, ending the phase
    // being left, if any. The fourth ends phase 2, reaches 3 and logs the error. A fifth ends
    // nothing, goes to 4 and is set back to 3.
    if (phaseIndex != -1) {
        // Once finished there is no phase left to end.
        if (phaseIndex < count) (*phases)[static_cast<std::size_t>(phaseIndex)]->OnEnd();
        phaseIndex += 1;
    } else {
        phaseIndex = 0;
    }
    if (phaseIndex >= count) {
        phaseIndex = count;
        Engine::Debug::LogError(PastLastPhaseError, this);
        return;
    }
    // Nothing here may touch the index after OnBegin: a phase may move on from inside it.
    (*phases)[static_cast<std::size_t>(phaseIndex)]->OnBegin();
}

Task<> TutorialController::ShowConvo(Engine::AssetReference conversation) {
    TutorialController* self = this;
    Engine::WaitWhile turn([self] { return self->isShowingConvo_; });
    co_await turn;
    // Set before the next await, so a call made while the overlay is loading already has to wait.
    isShowingConvo_ = true;
    // Declared outside the try, so the clean-up still finds an overlay that turned out to have no
    // controller.
    Ref<Engine::GameObject> overlay;
    // Holding the failure lets one clean-up serve both outcomes; it is thrown on only after that
    // is done.
    std::exception_ptr failure;
    try {
        Task<Ref<Engine::GameObject>> loading =
            AssetManager::I()->Load<Engine::GameObject>(dialogueOverlay, AssetGroup::Dialogue, String(OverlayLoadLabel));
        const Ref<Engine::GameObject> prefab = co_await loading;
        if (!prefab)
            throw Engine::NullReferenceException("The conversation overlay '" + dialogueOverlay.RuntimeKey() +
                                                 "' loaded as nothing.");
        overlay = Engine::Object::Instantiate(prefab);
        const Ref<DialogueOverlayController> player = overlay->GetComponent<DialogueOverlayController>();
        if (!player)
            throw Engine::NullReferenceException("The conversation overlay '" + dialogueOverlay.RuntimeKey() +
                                                 "' has no DialogueOverlayController.");
        Task<> playing = player->PlayConversation(conversation);
        co_await playing;
    } catch (...) {
        failure = std::current_exception();
    }
    // Nothing stays behind, whatever happened; a waiting call goes on next frame at the earliest.
    isShowingConvo_ = false;
    // The instance goes before the group its prefab was loaded under is unloaded; there is none
    // when loading failed.
    if (overlay) Engine::Object::Destroy(Ref<Engine::Object>(overlay));
    AssetManager::I()->Unload(AssetGroup::Dialogue);
    if (failure) std::rethrow_exception(failure);
}

} // namespace DM
