/*
 * Runs the story side of the dialogue: it loads three databases, keeps a phase counter per story
 * and decides which script event is raised next. Setting up a phase or refreshing the game-state
 * events puts script events on the active list; Trigger moves matching ones to the queue and
 * raises one. The receiver of onScriptEventTriggered is expected to report back through
 * CompleteEvent, which may advance stories and then raises the next queued event, so the queue is
 * drained one completion at a time. Events are matched by object identity, apart from the lookup
 * by id in CompleteEvent. Initialize has to finish before the story methods can be used.
 */
#include "game/dialogue/DialogueManager.h"

#include <utility>

#include "engine/assets/TextAsset.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/core/AssetManager.h"
#include "game/data/CompanionData.h"
#include "game/state/GlobalGameData.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

using Engine::String;

namespace {

// Compares pointers, not ids: an equal-looking event that is a separate record does not count. An
// absent list contains nothing.
bool Contains(const DialogueStoryPhase::Events& events, const DialogueManager::EventPtr& e) {
    if (!events) return false;
    for (const auto& candidate : *events) {
        if (candidate == e) return true;
    }
    return false;
}

// The avatar the conditions and companion events read.
std::shared_ptr<AvatarData> CurrentAvatar() {
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw Engine::InvalidOperationException("The global game data has no avatar data.");
    return avatar;
}

} // namespace

DialogueManager::DialogueManager() = default;

// ---------------------------------------------------------------------------
// Initialisation

void DialogueManager::Initialize() {
    // The task stays set after loading ends, so this guard covers later calls as well as
    // overlapping ones.
    if (initializeTask_) {
        Engine::Debug::LogWarning("The dialogue manager is already initialising; the second Initialize does nothing.");
        return;
    }
    // Kept as a member so that others can await the same load through initializeTask().
    initializeTask_ = InitializeAsync();
    Engine::FireAndForget(initializeTask_);
}

Engine::Task<void> DialogueManager::initializeTask() const { return initializeTask_; }

bool DialogueManager::isInitialized() const noexcept {
    // The databases are assigned one after another in InitializeAsync, so this turns true with the
    // last of them.
    return storyDatabase && gameStateEventDatabase && scriptDatabase;
}

Engine::Task<void> DialogueManager::InitializeAsync() {
    Engine::Ref<AssetManager> assets = AssetManager::I();
    // All three start before any is awaited.
    Engine::Task<Engine::Ref<Engine::TextAsset>> storyLoad =
        assets->Load<Engine::TextAsset>(String(StoryDatabaseAddress), AssetGroup::Global, "dialogue story database");
    Engine::Task<Engine::Ref<Engine::TextAsset>> eventLoad = assets->Load<Engine::TextAsset>(
        String(GameStateEventDatabaseAddress), AssetGroup::Global, "dialogue game-state event database");
    Engine::Task<Engine::Ref<Engine::TextAsset>> scriptLoad = assets->Load<Engine::TextAsset>(
        String(ScriptDatabaseAddress), AssetGroup::Global, "dialogue script metadata database");

    // Waits for the whole Global group, not just the three loads above, so the logged count may
    // include other assets.
    Engine::Task<int32_t> allLoaded = assets->WaitUntilLoaded(AssetGroup::Global);
    const int32_t count = co_await allLoaded;
    Engine::Debug::Log(Engine::Format("Dialogue manager: {0} {1} loaded.", count, count == 1 ? "asset" : "assets"));

    Engine::Ref<Engine::TextAsset> storyAsset = co_await storyLoad;
    Engine::Ref<Engine::TextAsset> eventAsset = co_await eventLoad;
    Engine::Ref<Engine::TextAsset> scriptAsset = co_await scriptLoad;

    // The three databases must be in place before the loop below, because GetStoryPhase calls
    // RequireDatabases and throws while one is missing.
    storyDatabase = StoryDatabase::Load(storyAsset);
    gameStateEventDatabase = GameStateEventDatabase::Load(eventAsset);
    scriptDatabase = ScriptMetadataDatabase::Load(scriptAsset);

    for (const String& key : storyDatabase->keys()) {
        // The counter is added first, since GetStoryPhase looks it up to find phase 0.
        storyProgress.Add(key, 0);
        std::shared_ptr<DialogueStoryPhase> first = GetStoryPhase(key);
        if (!first) {
            // No phase 0: the counter already equals the phase count.
            Engine::Debug::LogWarning("Dialogue story \"" + key + "\" has no phases; it counts as finished.");
            continue;
        }
        SetupStoryPhase(first);
    }
}

void DialogueManager::RequireDatabases(const char* operation) const {
    if (!isInitialized()) {
        throw Engine::InvalidOperationException(
            Engine::Format("{0}: the dialogue databases have not been read yet (await initializeTask()).", operation));
    }
}

// ---------------------------------------------------------------------------
// Moments and the queue

void DialogueManager::Trigger(DialogueScriptTrigger trigger) {
    Engine::Debug::Log(Engine::Format("Dialogue trigger: {0}", trigger));
    // A trigger that arrives before loading has finished is logged and dropped, not treated as an
    // error.
    if (!scriptDatabase || !storyDatabase) return;

    // Every required match goes to the front, so the last in list order is raised first.
    for (int32_t i = 0; i < activeEventList.Count(); ++i) {
        const EventPtr e = activeEventList[i];
        std::shared_ptr<DialogueScriptMetadata> script = scriptDatabase->Get(e->id);
        // An event qualifies when its script waits for this trigger, its character has an enabled
        // access point and some story's current phase requires it. With matches A then B in the
        // list, the queue starts B, A.
        if (script->trigger == trigger && accessPoints.Contains(script->character) && IsEventRequired(e)) {
            eventQueue.push_front(e);
        }
    }

    // Optional events get a chance only when nothing is waiting, and that includes required events
    // left in the queue from an earlier trigger. At most one is chosen, at random.
    if (eventQueue.empty()) {
        std::vector<EventPtr> optional;
        for (int32_t i = 0; i < activeEventList.Count(); ++i) {
            const EventPtr e = activeEventList[i];
            std::shared_ptr<DialogueScriptMetadata> script = scriptDatabase->Get(e->id);
            if (script->trigger != trigger || !accessPoints.Contains(script->character)) continue;
            if (!IsEventRequired(e)) optional.push_back(e);
        }
        if (!optional.empty()) eventQueue.push_front(Kelmo::ZeRere::PickRandomFromArray(optional));
    }

    // Raises a single event; others stay queued until CompleteEvent comes back here.
    ProcessNextQueuedEvent();
}

void DialogueManager::ProcessNextQueuedEvent() {
    if (eventQueue.empty()) return;
    // The event is copied out and popped before the handler runs. A handler that re-enters through
    // CompleteEvent then sees the queue already without it.
    EventPtr next = eventQueue.front();
    eventQueue.pop_front();
    // With no handler the event leaves the queue unraised. It stays on the active list, so a later
    // Trigger can queue it again.
    if (!onScriptEventTriggered) return;
    std::shared_ptr<DialogueScriptMetadata> script = scriptDatabase->Get(next->id);
    // A handler may complete the script at once and re-enter CompleteEvent.
    onScriptEventTriggered.Invoke(script);
}

void DialogueManager::CompleteEvent(const String& id) {
    EventPtr completed;
    for (int32_t i = 0; i < activeEventList.Count(); ++i) {
        // The first active event with this id is taken. From here on the record itself is used,
        // and the shared pointer keeps it alive once it leaves the list.
        if (activeEventList[i]->id == id) {
            completed = activeEventList[i];
            break;
        }
    }
    if (!completed) {
        // Happens when a phase change deactivated an event that was still queued.
        Engine::Debug::LogWarning("Dialogue: no active event \"" + id + "\" to complete; nothing changes.");
        return;
    }
    RequireDatabases("CompleteEvent");

    if (completed->type == DialogueEventType::Script) activeEventList.Remove(completed);
    // Recorded before the stories are examined, because the loop below tests required events
    // against this collection.
    completedEvents.Add(completed);

    // One event may be required by several stories, so each is checked. Stories are handled in
    // database order, and a story that advances here changes the progress that the conditions of
    // later stories read in the same loop.
    for (const std::shared_ptr<DialogueStory>& story : storyDatabase->values()) {
        std::shared_ptr<DialogueStoryPhase> phase = GetStoryPhase(story->id);
        // A null phase means the story has run past its last one.
        if (!phase) continue;
        if (!AreConditionsFulfilled(phase->conditions)) continue;
        bool done = true;
        // A phase without required events counts as done, so it advances on the next completion of
        // any active event once its conditions hold.
        if (phase->requiredEvents) {
            for (const EventPtr& required : *phase->requiredEvents) {
                if (!completedEvents.Contains(required)) {
                    done = false;
                    break;
                }
            }
        }
        if (!done) continue;
        // A story moves at most one phase per call. If phase 0 requires A and B, completing A
        // leaves the counter at 0; completing B sets it to 1 and sets up phase 1, which is not
        // itself tested until another event completes.
        std::shared_ptr<DialogueStoryPhase> next = AdvanceStory(story->id);
        if (next) SetupStoryPhase(next);
    }

    // Comes last so that the next event is raised against the updated stories and active list.
    ProcessNextQueuedEvent();
}

void DialogueManager::RefreshGameStateEvents() {
    RequireDatabases("RefreshGameStateEvents");
    for (const auto& gameStateEvent : gameStateEventDatabase->events) {
        // An event already activated is skipped, so it fires once for this manager and is not
        // withdrawn if its conditions later stop holding.
        if (!gameStateEvent || activatedGameStateEvents.Contains(gameStateEvent)) continue;
        if (!AreConditionsFulfilled(gameStateEvent->conditions)) continue;
        ActivateEvent(gameStateEvent->dialogueEvent);
        // Marked after activation: if ActivateEvent throws, the event is not recorded as
        // activated.
        activatedGameStateEvents.Add(gameStateEvent);
    }
}

// Trigger passes over scripts whose character is not in this collection, though their events stay
// active and can be raised once the character is enabled.
void DialogueManager::EnableAccessPoint(DialogueScriptCharacter c) { accessPoints.Add(c); }

void DialogueManager::DisableAccessPoint(DialogueScriptCharacter c) { accessPoints.Remove(c); }

// ---------------------------------------------------------------------------
// Stories

bool DialogueManager::IsEventRequired(const EventPtr& e) const {
    // Without a story database no event can be required, so this answers false where GetStoryPhase
    // would throw.
    if (!storyDatabase) return false;
    for (const auto& pair : storyDatabase->stories()) {
        // Looks at the current phase of each story only. An event that a later phase will require
        // still counts as optional now.
        std::shared_ptr<DialogueStoryPhase> phase = GetStoryPhase(pair.Value->id);
        if (phase && Contains(phase->requiredEvents, e)) return true;
    }
    return false;
}

std::shared_ptr<DialogueStoryPhase> DialogueManager::GetStoryPhase(const String& storyId) const {
    RequireDatabases("GetStoryPhase");
    std::shared_ptr<DialogueStory> story = storyDatabase->Get(storyId);
    // Yields null when the counter is past the last phase, and callers read that as a finished
    // story.
    return story->GetPhase(storyProgress.Get(storyId));
}

int32_t DialogueManager::GetStoryPhaseProgress(const String& story) const {
    if (!storyDatabase) {
        throw Engine::InvalidOperationException(
            "GetStoryPhaseProgress: the dialogue databases have not been read yet (await initializeTask()).");
    }
    if (story.IsNull()) throw Engine::ArgumentNullException("GetStoryPhaseProgress needs a story id.");
    int32_t progress = 0;
    // Looked up with TryGetValue so that an unknown story gives an error naming it. For a finished
    // story the value equals its number of phases.
    if (!storyProgress.TryGetValue(story, progress)) {
        throw Engine::KeyNotFoundException("The dialogue manager has no progress for story \"" + story + "\".");
    }
    return progress;
}

std::shared_ptr<DialogueStoryPhase> DialogueManager::AdvanceStory(const String& storyId) {
    RequireDatabases("AdvanceStory");
    std::shared_ptr<DialogueStory> story = storyDatabase->Get(storyId);
    const int32_t progress = storyProgress.Get(storyId) + 1;
    // The counter is stored even when no phase follows. In a story with phases 0 and 1, advancing
    // from 1 stores 2 and returns null, and that 2 is what marks it as finished.
    storyProgress.Set(storyId, progress);
    return story->GetPhase(progress);
}

bool DialogueManager::AreConditionsFulfilled(const Conditions& conditions) const {
    // An absent or empty list counts as fulfilled. Checking stops at the first condition that
    // fails, so a null entry after it goes unnoticed.
    if (!conditions) return true;
    for (const auto& condition : *conditions) {
        if (!condition) throw Engine::NullReferenceException("A dialogue condition is null.");
        if (!IsConditionFulfilled(*condition)) return false;
    }
    return true;
}

bool DialogueManager::IsConditionFulfilled(const DialogueCondition& c) const {
    switch (c.type) {
    case DialogueConditionType::StoryProgress:
        // At most: the condition holds up to and including phase intValue.
        return c.intValue >= storyProgress.Get(c.id);
    case DialogueConditionType::BiomeUnlocked:
        return CurrentAvatar()->IsBiomeUnlocked(c.id);
    case DialogueConditionType::ExpeditionClues: {
        // No expedition on offer for the quest: its clue count cannot match.
        std::shared_ptr<ExpeditionData> expedition = CurrentAvatar()->GetExpeditionByQuestId(c.id);
        // The clue count must match exactly: with intValue 2, finding a third clue makes the
        // condition false again.
        return expedition && expedition->cluesFound == c.intValue;
    }
    }
    // Reached by types without a case above, such as 2, which load without complaint. Throwing
    // here keeps such a condition from quietly counting as met or unmet.
    throw Engine::NotImplementedException(
        Engine::Format("Dialogue condition type {0} is not supported.", static_cast<int32_t>(c.type)));
}

void DialogueManager::SetupStoryPhase(const std::shared_ptr<DialogueStoryPhase>& phase) {
    if (!phase) throw Engine::ArgumentNullException("SetupStoryPhase needs a phase.");
    // Deactivation runs last, so it also acts on events that the two loops before it have just
    // activated. Any of the three lists may be absent.
    if (phase->requiredEvents) {
        for (const EventPtr& e : *phase->requiredEvents) ActivateEvent(e);
    }
    if (phase->activeEvents) {
        for (const EventPtr& e : *phase->activeEvents) ActivateEvent(e);
    }
    if (phase->deactivatedEvents) {
        for (const EventPtr& e : *phase->deactivatedEvents) DeactivateEvent(e);
    }
}

// ---------------------------------------------------------------------------
// Events

void DialogueManager::ActivateEvent(const EventPtr& e) {
    if (!e) throw Engine::ArgumentNullException("ActivateEvent needs an event.");
    switch (e->type) {
    case DialogueEventType::Script:
        activeEventList.Add(e);
        return;
    case DialogueEventType::ShowCompanion:
    case DialogueEventType::HideCompanion:
        // Not awaited: ActivateEvent returns while the companion may still be loading, so its
        // visibility can change after the phase is set up.
        Engine::FireAndForget(ActivateCompanionEvent(e));
        return;
    case DialogueEventType::NoAction:
        return;
    }
}

// The event is taken by value because the coroutine may be suspended while loading; a reference to
// the caller's pointer could be gone by the time it resumes.
Engine::Task<void> DialogueManager::ActivateCompanionEvent(EventPtr e) {
    const bool visible = e->type == DialogueEventType::ShowCompanion;
    const String address = String(CompanionAddressPrefix) + e->id;
    Engine::Task<Engine::Ref<CompanionData>> load = AssetManager::I()->Load<CompanionData>(address, AssetGroup::Global);
    Engine::Ref<CompanionData> companion = co_await load;
    if (!companion) {
        Engine::Debug::LogError(Engine::Format("Dialogue event {0} \"{1}\": no companion at {2}.", e->type, e->id, address));
        co_return;
    }
    // The avatar is fetched after the load, so the change applies to the one current at that
    // moment.
    CurrentAvatar()->SetCompanionVisibility(companion, visible);
}

void DialogueManager::DeactivateEvent(const EventPtr& e) {
    // A null event is ignored here, whereas ActivateEvent throws. Other types are skipped because
    // ActivateEvent puts only Script events on the list; a companion shown earlier is not hidden
    // by this.
    if (!e || e->type != DialogueEventType::Script) return;
    // The queue is left alone, so an event already waiting there can still be raised.
    activeEventList.Remove(e);
}

} // namespace DM
