/*
 * Drives a conversation from request to closed overlay as a chain of coroutines. The
 * PlayConversation overloads that load an asset or unwrap one end in the overload taking the data,
 * which queues behind a running conversation and hands over to PlayConversationFromData. That
 * coroutine owns skipSource for its whole run, while input handlers merely cancel it or press on
 * the dialogue box. Actors come through LoadActor, which consults loadedActors, then actorLoads_,
 * then starts a load. Cleanup after a failure runs before the exception is rethrown, so
 * conversationTask, skipSource and actorLoads_ are reset on success and failure alike.
 */
#include "game/dialogue/DialogueOverlayController.h"

#include <exception>
#include <utility>

#include "engine/async/WhenAll.h"
#include "engine/async/WhenAny.h"
#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/text/Format.h"
#include "engine/text/Text.h"
#include "game/core/AssetGroup.h"
#include "game/core/AssetManager.h"
#include "kelmo/input/KelmoInput.h"

namespace DM {

using Engine::CancellationToken;
using Engine::Ref;
using Engine::String;
using Engine::Task;

ENGINE_DEFINE_TYPE(DialogueOverlayController, "DM") {
    type.Field("conversation", &DialogueOverlayController::conversation);
}

namespace {

// Builds the label passed along with an actor's loads: actor Mira with "prefab" gives
// "conversation overlay: actor 'Mira' prefab".
String ActorLabel(const String& actorName, const char* what) {
    return "conversation overlay: actor '" + actorName + "' " + what;
}

} // namespace

// ---------------------------------------------------------------------------
// Life cycle

void DialogueOverlayController::Awake() {
    // Both objects are set here because OnEnable, which runs after Awake, attaches its handlers to
    // them. The input wrapper lives until OnDestroy disposes it, across any number of disables and
    // enables.
    overlayView = GetComponent<DialogueOverlayView>();
    input = std::make_shared<DunmarrowInput>();
    loadedActors.Clear();
    conversationTask = Task<>();
}

void DialogueOverlayController::OnEnable() {
    if (input) {
        input->UI().Enable();
        input->UI().Submit()->performed += {this, &DialogueOverlayController::OnSubmit};
        input->UI().Cancel()->performed += {this, &DialogueOverlayController::OnCancel};
    }
    if (overlayView) overlayView->onClick += {this, &DialogueOverlayController::OnClick};
    // One request per enabled overlay, given back to the service that took it.
    if (Kelmo::KelmoInput::I && !disabledInput_) {
        disabledInput_ = Kelmo::KelmoInput::I;
        disabledInput_->AddDisableRequest();
    }
}

// Mirrors OnEnable. Each handler is removed with the same object and method pair it was added
// with, so enabling again does not make one press advance twice. A running conversation is not
// cancelled here.
void DialogueOverlayController::OnDisable() {
    if (input) {
        input->UI().Submit()->performed -= {this, &DialogueOverlayController::OnSubmit};
        input->UI().Cancel()->performed -= {this, &DialogueOverlayController::OnCancel};
        input->UI().Disable();
    }
    if (overlayView) overlayView->onClick -= {this, &DialogueOverlayController::OnClick};
    if (disabledInput_) disabledInput_->RemoveDisableRequest();
    // Clearing the reference lets the next OnEnable make a new request, since that one is made
    // just when no service is held.
    disabledInput_ = Ref<Kelmo::KelmoInput>();
}

void DialogueOverlayController::Start() {
    if (conversation.RuntimeKeyIsValid()) Engine::FireAndForget(PlayAtStart());
}

void DialogueOverlayController::OnDestroy() {
    if (input) input->Dispose();
    // The actors are separate instances made by LoadActorNow, so they are destroyed here
    // explicitly. An entry whose actor is already gone is passed over.
    for (const auto& pair : loadedActors) {
        if (pair.Value) Engine::Object::Destroy(Ref<Engine::Object>(pair.Value->gameObject()));
    }
}

Task<> DialogueOverlayController::PlayAtStart() {
    const Engine::AssetReference reference = conversation;
    Task<> playing = PlayConversation(reference);
    co_await playing;
}

// ---------------------------------------------------------------------------
// Playing

Task<> DialogueOverlayController::PlayConversation(Engine::AssetReference reference) {
    Task<Ref<DialogueDataObj>> loading =
        AssetManager::I()->Load<DialogueDataObj>(reference, AssetGroup::Dialogue, String(ConversationLoadLabel));
    const Ref<DialogueDataObj> asset = co_await loading;
    // The load can finish without an asset, so this turns an empty result into an error that names
    // the key, before its data is read.
    if (!asset)
        throw Engine::NullReferenceException("The conversation '" + reference.RuntimeKey() + "' loaded as nothing.");
    Task<> playing = PlayConversation(asset->data);
    co_await playing;
}

Task<> DialogueOverlayController::PlayConversation(String address) {
    Task<Ref<DialogueDataObj>> loading =
        AssetManager::I()->Load<DialogueDataObj>(address, AssetGroup::Dialogue, String(ConversationLoadLabel));
    const Ref<DialogueDataObj> asset = co_await loading;
    if (!asset) throw Engine::NullReferenceException("The conversation at '" + address + "' loaded as nothing.");
    Task<> playing = PlayConversation(asset->data);
    co_await playing;
}

// Precondition: asset is not null, because its data is read right here in the caller, before any
// task exists.
Task<> DialogueOverlayController::PlayConversation(Ref<DialogueDataObj> asset) { return PlayConversation(asset->data); }

Task<> DialogueOverlayController::PlayConversation(std::shared_ptr<DialogueData> data) {
    // Several requests made during one conversation: each skips whatever runs
    // when its turn comes, so they play one after another.
    while (conversationTask) {
        // The condition is tested again after the wait because another waiting request may have
        // started its own conversation first. With A running and B and C waiting, B starts when A
        // ends, and C then finds B's task and skips that one too.
        Task<> skipping = SkipConversation();
        co_await skipping;
    }
    Task<> running = PlayConversationFromData(std::move(data));
    // Published so that later requests, SkipConversation and IsPlayingConversation see this
    // conversation, while the local copy identifies it afterwards.
    conversationTask = running;
    std::exception_ptr failure;
    try {
        co_await running;
    } catch (...) {
        failure = std::current_exception();
    }
    // The comparison keeps a conversation that has meanwhile taken the slot from being forgotten.
    // Clearing comes before the rethrow, so a failed conversation also leaves the player idle.
    if (conversationTask == running) conversationTask = Task<>();
    if (failure) std::rethrow_exception(failure);
}

Task<> DialogueOverlayController::PlayConversationFromData(std::shared_ptr<DialogueData> data) {
    if (skipSource) skipSource->Dispose();
    // The source must exist before WaitForSkip starts below, because that wait treats a missing
    // source as a skip and would end at once.
    skipSource.emplace();
    const CancellationToken skipToken = skipSource->Token();

    std::exception_ptr failure;
    try {
        if (!data) throw Engine::ArgumentNullException("The conversation overlay was given no conversation.");
        // A conversation whose lines were never built has none.
        const std::shared_ptr<std::vector<DialogueLineData>> lines =
            data->lines ? data->lines : std::make_shared<std::vector<DialogueLineData>>();

        // A single skip task serves the race of every line. It ends when the source is cancelled,
        // or after the source is reset at the end of this method, so it does not outlive the
        // conversation by long.
        Task<> skipTask = WaitForSkip();
        // Actor loading and the opening animation overlap. Placing the actors needs loadedActors
        // filled, so loading is awaited first, and opening is awaited before the first line runs.
        Task<> loading = LoadAllActors(data);
        Task<> opening = overlayView->Open();
        co_await loading;

        // The opening: leading joins are placed together; the first with a
        // text is then spoken by the line loop.
        std::size_t start = 0;
        Ref<DialogueActor> left;
        Ref<DialogueActor> right;
        String leftExpression;
        String rightExpression;
        for (std::size_t i = 0; i < lines->size(); ++i) {
            start = i;
            const DialogueLineData& line = (*lines)[i];
            if (line.type != DialogueLineType::JoinConversation) break;
            const Ref<DialogueActor> actor = ActorOf(line, i);
            if (line.side == DialogueSideOfScreen::Left || (line.side == DialogueSideOfScreen::None && !left)) {
                left = actor;
                leftExpression = line.expression;
            } else {
                right = actor;
                rightExpression = line.expression;
            }
            if (IsValidString(line.text)) break;
        }
        // Either side may still be empty here, for instance when the conversation begins with a
        // spoken line or has no lines.
        Task<> starting = overlayView->StartConversation(left, leftExpression, right, rightExpression);
        co_await starting;
        co_await opening;

        for (std::size_t i = start; i < lines->size(); ++i) {
            // The remaining lines are passed over without looking up their actors, and control
            // still reaches the end sequence below. A skip requested while the actors load
            // therefore still places the opening actors, then goes straight to the ending.
            if (SkipRequested()) continue;
            const DialogueLineData line = (*lines)[i];
            Task<> lineTask;
            switch (line.type) {
            case DialogueLineType::SpeakLine:
                lineTask = overlayView->SpeakLine(ActorOf(line, i), line.text, ValidateString(line.expression),
                                                  line.side, skipToken);
                break;
            case DialogueLineType::ChangeExpression:
                // Takes effect at once and gives the race nothing to wait for, so the loop moves
                // straight on to the next line.
                ActorOf(line, i)->expression(line.expression);
                continue;
            case DialogueLineType::JoinConversation:
                if (IsValidString(line.text))
                    lineTask = overlayView->SpeakLine(ActorOf(line, i), line.text, ValidateString(line.expression),
                                                      line.side, skipToken);
                else
                    lineTask = overlayView->MoveActorOnScreen(ActorOf(line, i), ValidateString(line.expression),
                                                              line.side, skipToken);
                break;
            case DialogueLineType::LeaveConversation:
                // Takes no skip token, unlike the other line tasks. On a skip the loop leaves the
                // move behind and it finishes by itself.
                lineTask = overlayView->MoveActorOffScreen(ActorOf(line, i));
                break;
            default:
                continue;
            }
            // The loser runs on by itself; the winner is awaited again so that
            // its failure surfaces.
            Task<Task<>> race = Engine::WhenAny(lineTask, skipTask);
            const Task<> winner = co_await race;
            co_await winner;
        }

        Task<> ending = overlayView->EndConversation();
        // The close starts a fixed time after the end animations begin, not when they finish, so
        // the two may overlap. Both are awaited, so the conversation counts as ended once both are
        // done. The delay does not react to a skip.
        Engine::WaitForSeconds delay(EndSequenceDelay);
        co_await delay;
        Task<> closing = overlayView->Close();
        co_await closing;
        co_await ending;
    } catch (...) {
        failure = std::current_exception();
    }
    // Runs after success and failure alike. Resetting the source makes SkipRequested false, turns
    // a late Cancel into a no-op and releases the WaitForSkip still polling when nobody skipped.
    if (skipSource) skipSource->Dispose();
    skipSource.reset();
    if (failure) std::rethrow_exception(failure);
}

Task<> DialogueOverlayController::SkipConversation() {
    if (!conversationTask) co_return;
    CancelConversationTask();
    // The local copy keeps hold of the conversation being skipped, since conversationTask can be
    // cleared or replaced during the wait.
    const Task<> running = conversationTask;
    co_await running;
}

bool DialogueOverlayController::SkipRequested() const { return skipSource && skipSource->IsCancellationRequested(); }

Ref<DialogueActor> DialogueOverlayController::ActorOf(const DialogueLineData& line, std::size_t index) const {
    Ref<DialogueActor> actor;
    if (!line.actor.IsNull() && loadedActors.TryGetValue(line.actor, actor)) return actor;
    throw Engine::KeyNotFoundException(Engine::Format(
        "Line {0} of the conversation names the actor '{1}', which is not loaded.", static_cast<int32_t>(index),
        line.actor.IsNull() ? String("(none)") : line.actor));
}

// ---------------------------------------------------------------------------
// Input

void DialogueOverlayController::OnClick() { AdvanceDialogue(); }

void DialogueOverlayController::OnSubmit(Engine::InputAction::CallbackContext) { AdvanceDialogue(); }

// One press does one step. While text is still being revealed, the first press completes it and a
// later press, once the box waits, moves on. In any other state the press does nothing.
void DialogueOverlayController::AdvanceDialogue() {
    const Ref<DialogueBox> box = overlayView->dialogueBox;
    if (box->isWaitingToAdvance())
        box->Advance();
    else if (box->isRevealingText())
        box->FullyRevealText();
}

void DialogueOverlayController::OnCancel(Engine::InputAction::CallbackContext) { CancelConversationTask(); }

void DialogueOverlayController::CancelConversationTask() {
    // Cancelling just raises the signal. The line loop notices it through skipTask and
    // SkipRequested, and between conversations there is no source, so nothing happens.
    if (skipSource) skipSource->Cancel();
}

Task<> DialogueOverlayController::WaitForSkip() {
    // The frame keeps this object's memory, so the test stays safe after destruction.
    Engine::WaitUntil skipped([this] { return !skipSource || skipSource->IsCancellationRequested(); });
    co_await skipped;
}

// ---------------------------------------------------------------------------
// Actors

std::vector<String> DialogueOverlayController::GetAllActorNames(const DialogueData& data) {
    std::vector<String> names;
    if (!data.lines) return names;
    for (const DialogueLineData& line : *data.lines) {
        // Blank names are left out, so a line without an actor starts no load. Other names are
        // kept exactly as written, without trimming. Lines by Ann, Bob, blank, Ann yield Ann, Bob.
        if (!IsValidString(line.actor)) continue;
        bool listed = false;
        for (const String& name : names) listed = listed || name == line.actor;
        if (!listed) names.push_back(line.actor);
    }
    return names;
}

// Requires data that is not null, which PlayConversationFromData has checked. The loads are all
// started before the first wait, so they overlap instead of following one another.
Task<> DialogueOverlayController::LoadAllActors(std::shared_ptr<DialogueData> data) {
    std::vector<Task<>> loads;
    for (const String& name : GetAllActorNames(*data)) loads.push_back(LoadActor(name));
    Task<> all = Engine::WhenAll(std::move(loads));
    co_await all;
}

Task<> DialogueOverlayController::LoadActor(String actorName) {
    if (actorName == ReservedActorName)
        throw Engine::ArgumentException("'" + actorName + "' is reserved and cannot be a dialogue actor's name.");
    // An actor made for an earlier conversation is reused, with no new load or instance.
    if (loadedActors.ContainsKey(actorName)) co_return;
    Task<> loading;
    if (!actorLoads_.TryGetValue(actorName, loading)) {
        loading = LoadActorNow(actorName);
        // A load may already be over when the call returns, and LoadActorNow has then run its own
        // removal. Adding it now would leave a finished entry behind, and a failed one would be
        // handed to every later request for that name.
        if (!loading.IsCompleted()) actorLoads_.Add(actorName, loading);
    }
    co_await loading;
}

Task<> DialogueOverlayController::LoadActorNow(String actorName) {
    const String address = String(ActorDataAddressPrefix) + actorName;
    std::exception_ptr failure;
    try {
        Task<Ref<DialogueActorData>> loadingData =
            AssetManager::I()->Load<DialogueActorData>(address, AssetGroup::Dialogue, ActorLabel(actorName, "data"));
        const Ref<DialogueActorData> data = co_await loadingData;
        if (!data)
            throw Engine::NullReferenceException("The dialogue actor '" + actorName + "' has no actor data at '" +
                                                 address + "'.");
        Task<Ref<Engine::GameObject>> loadingPrefab = AssetManager::I()->Load<Engine::GameObject>(
            data->actorPrefab, AssetGroup::Dialogue, ActorLabel(actorName, "prefab"));
        const Ref<Engine::GameObject> prefab = co_await loadingPrefab;
        if (!prefab)
            throw Engine::NullReferenceException("The dialogue actor '" + actorName + "' (" + address +
                                                 ") has no prefab at '" + data->actorPrefab.RuntimeKey() + "'.");
        // The overlay can be destroyed during either wait above. Stopping before Instantiate
        // avoids making an actor after OnDestroy has already gone through loadedActors.
        if (!IsAlive())
            throw Engine::MissingReferenceException("The conversation overlay was destroyed while its actor '" +
                                                    actorName + "' loaded.");

        const Ref<Engine::GameObject> made =
            Engine::Object::Instantiate(prefab, Engine::Vector3::zero(), Engine::Quaternion::identity());
        const Ref<DialogueActor> actor = made->GetComponent<DialogueActor>();
        if (!actor) {
            // The instance is not in loadedActors yet, so OnDestroy would not find it. It has to
            // be destroyed here before the failure is raised.
            Engine::Object::Destroy(Ref<Engine::Object>(made));
            throw Engine::NullReferenceException("The prefab of the dialogue actor '" + actorName + "' (" +
                                                 data->actorPrefab.RuntimeKey() + ") has no DialogueActor.");
        }
        made->name(data->name());
        actor->displayName = data->displayName;
        actor->actorHeight = data->actorHeight;
        actor->transform()->SetParent(overlayView->leftSide.get(), true);
        // The actor is stored inactive, so loading it ahead of its first line does not show it.
        made->SetActive(false);
        // Added last, so a name found in loadedActors stands for an actor that is fully set up.
        loadedActors.Add(actorName, actor);
    } catch (...) {
        failure = std::current_exception();
    }
    // Removed after failure too, so a later conversation can try the same actor again instead of
    // receiving the old failure.
    actorLoads_.Remove(actorName);
    if (failure) std::rethrow_exception(failure);
}

// ---------------------------------------------------------------------------
// Strings

bool DialogueOverlayController::IsValidString(const String& s) { return !Engine::IsNullOrWhiteSpace(s); }

String DialogueOverlayController::ValidateString(const String& s) { return IsValidString(s) ? s : String(); }

} // namespace DM
