#pragma once
// DialogueOverlayController: the conversation player. It plays one
// conversation at a time on the overlay it sits on (beside the overlay view):
// loads the conversation's actors into the dialogue asset group, opens the
// overlay, places the actors that open the conversation, runs the lines one
// after another and plays the closing animations.
//
// A caller loads the overlay prefab into the dialogue group, instantiates
// it, awaits PlayConversation, then destroys the overlay and unloads the
// group, on every path (the player itself never unloads anything). A failed
// conversation fails the caller's task; the player then forgets it (its task
// and skip source are cleared), so the overlay can be destroyed or reused.
//
// Lines: each line's task races the skip task; the winner is awaited again so
// that its failure surfaces. A line that lost runs on by itself: a move ends
// its animation, a spoken line keeps waiting to be advanced until the overlay
// is destroyed and then ends quietly. Skipping (the Cancel action) reaches the
// loop at the next check of the skip task, once a frame; every remaining line
// is passed over and the end sequence runs as usual.
//
// Input: while enabled the overlay holds one disable request on the studio
// input service and reads the UI map's Submit (advance) and Cancel (skip)
// through its own input wrapper; the continue button advances too.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Dictionary.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/input/InputAction.h"
#include "game/core/DunmarrowInput.h"
#include "game/data/DialogueData.h"
#include "game/dialogue/DialogueActor.h"
#include "game/dialogue/DialogueOverlayView.h"

namespace Kelmo {
class KelmoInput;
}

namespace DM {

class DialogueOverlayController : public Engine::MonoBehaviour {
    ENGINE_TYPE(DialogueOverlayController, Engine::MonoBehaviour)
public:
    // An actor name no actor may carry (it marks a line without an actor).
    static constexpr const char* ReservedActorName = "None";
    // Actor data lives at this prefix followed by the actor's name.
    static constexpr const char* ActorDataAddressPrefix = "Dialogue/Actors/";
    static constexpr const char* ConversationLoadLabel = "conversation overlay: conversation";
    // The wait between the start of the end animations and the overlay's close.
    static constexpr float EndSequenceDelay = 0.65f;

    DialogueOverlayController() = default;

    // Serialized ("Data"): played at start when its runtime key is valid.
    AssetReferenceDialogueData conversation;

    Engine::Ref<DialogueOverlayView> overlayView;
    std::shared_ptr<DunmarrowInput> input;
    // Actors made for this overlay, one per name, kept for later conversations.
    Engine::Dictionary<Engine::String, Engine::Ref<DialogueActor>> loadedActors;
    // The skip signal of the running conversation; none between conversations.
    std::optional<Engine::CancellationTokenSource> skipSource;
    // The running PlayConversationFromData; null when idle.
    Engine::Task<> conversationTask;

    // Each completes when the conversation has ended and the overlay has
    // closed, or fails with what stopped it. A new conversation first skips the
    // running one and waits for its end.
    virtual Engine::Task<> PlayConversation(Engine::AssetReference reference);
    Engine::Task<> PlayConversation(Engine::String address);
    Engine::Task<> PlayConversation(Engine::Ref<DialogueDataObj> asset);
    Engine::Task<> PlayConversation(std::shared_ptr<DialogueData> data);
    Engine::Task<> PlayConversationFromData(std::shared_ptr<DialogueData> data);
    Engine::Task<> SkipConversation();
    bool IsPlayingConversation() const { return static_cast<bool>(conversationTask); }

    // The advance step on the view's box.
    void OnClick();
    void OnSubmit(Engine::InputAction::CallbackContext context);
    void AdvanceDialogue();
    // Requests the skip of the running conversation.
    void OnCancel(Engine::InputAction::CallbackContext context);
    void CancelConversationTask();
    // Completes on the first frame on which there is no skip source or it is cancelled.
    Engine::Task<> WaitForSkip();

    Engine::Task<> LoadActor(Engine::String actorName);
    Engine::Task<> LoadAllActors(std::shared_ptr<DialogueData> data);
    // The valid actor names of the lines, each once, in order of first appearance.
    static std::vector<Engine::String> GetAllActorNames(const DialogueData& data);

    // Present and not empty after trimming white space.
    static bool IsValidString(const Engine::String& s);
    // The string when valid, else null.
    static Engine::String ValidateString(const Engine::String& s);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Task<> PlayAtStart();
    Engine::Task<> LoadActorNow(Engine::String actorName);
    // The loaded actor of a line; KeyNotFoundException naming the line otherwise.
    Engine::Ref<DialogueActor> ActorOf(const DialogueLineData& line, std::size_t index) const;
    bool SkipRequested() const;

    // Loads in flight, by actor name, so that each name loads once.
    Engine::Dictionary<Engine::String, Engine::Task<>> actorLoads_;
    // The service holding this overlay's disable request.
    Engine::Ref<Kelmo::KelmoInput> disabledInput_;
};

} // namespace DM
