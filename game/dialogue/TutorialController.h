#pragma once
// TutorialController: the base of a scripted tutorial, a component that owns
// an ordered list of phases and runs one at a time. A concrete controller
// builds its phases in Init (called from Awake), hands them over with
// SetupPhases and starts the first with NextPhase; each phase calls
// NextPhase when its goal is met.
//
// NextPhase ends the current phase and begins the next in one call, awaiting
// neither; past the last phase it logs an error and begins nothing (called
// again then, it ends nothing either). ShowConvo plays one conversation on a
// freshly loaded conversation overlay; the overlay is destroyed and the
// dialogue asset group unloaded whether the conversation ends or fails, and a
// failure still reaches the caller. Only one ShowConvo runs at a time (each
// unloads the whole dialogue group when it ends): a later call waits until the
// running one has finished, however it finished.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"

namespace DM {

class TutorialPhase;

class TutorialController : public Engine::MonoBehaviour {
    ENGINE_TYPE(TutorialController, Engine::MonoBehaviour)
public:
    static constexpr const char* OverlayLoadLabel = "tutorial conversation overlay";
    static constexpr const char* PastLastPhaseError = "The tutorial has no phase after its last one.";

    // Serialized: the conversation overlay prefab (its root carries a DialogueOverlayController).
    Engine::AssetReferenceGameObject dialogueOverlay;
    // Set by SetupPhases; null before.
    std::shared_ptr<std::vector<std::shared_ptr<TutorialPhase>>> phases;
    // -1 before the first phase; the number of phases once finished.
    int32_t phaseIndex = -1;

    // Builds the phases; called once, from Awake.
    virtual void Init() = 0;

    // IndexOutOfRangeException before the first phase and after the last.
    std::shared_ptr<TutorialPhase> currentPhase() const;

    // Stores the phases and makes this controller their owner, in order.
    // ArgumentException (nothing stored) when an entry is null.
    void SetupPhases(std::vector<std::shared_ptr<TutorialPhase>> list);
    template <class... P>
    void SetupPhases(std::shared_ptr<P>... list) {
        SetupPhases(std::vector<std::shared_ptr<TutorialPhase>>{std::move(list)...});
    }

    void NextPhase();
    Engine::Task<> ShowConvo(Engine::AssetReference conversation);

    // A conversation is being shown.
    bool isShowingConvo() const noexcept { return isShowingConvo_; }

protected:
    TutorialController() = default;
    void Awake() override;

private:
    bool isShowingConvo_ = false;
};

} // namespace DM
