#pragma once
// DialogueManager: the dialogue story model at run time. Per story a progress
// counter selects its current phase; script events of the current phases are
// active; Trigger queues the active scripts waiting for a gameplay moment and
// hands the next one to onScriptEventTriggered; CompleteEvent advances the
// stories whose current phase is done. Progress is not saved: a new game or a
// load makes a new manager and every story starts again at phase 0.
//
// Initialize loads the three databases (asynchronously); initializeTask() is
// the kept task of that start, which faults with the loading failure. Before
// the databases are read, Trigger only logs and GetStoryPhaseProgress throws.
//
// Events are compared by identity (shared_ptr address), never by type and id.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/HashSet.h"
#include "engine/core/List.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "game/dialogue/DialogueCondition.h"
#include "game/dialogue/DialogueEvent.h"
#include "game/dialogue/DialogueGameStateEvent.h"
#include "game/dialogue/DialogueScriptCharacter.h"
#include "game/dialogue/DialogueScriptMetadata.h"
#include "game/dialogue/DialogueScriptTrigger.h"
#include "game/dialogue/DialogueStoryPhase.h"
#include "game/dialogue/GameStateEventDatabase.h"
#include "game/dialogue/ScriptMetadataDatabase.h"
#include "game/dialogue/StoryDatabase.h"

namespace DM {

class DialogueManager : public Engine::Shared {
public:
    using EventPtr = std::shared_ptr<DialogueEvent>;
    using Conditions = std::shared_ptr<std::vector<std::shared_ptr<DialogueCondition>>>;

    // Addresses of the three databases (text assets) and the prefix of
    // companion assets (followed by the event's id).
    static constexpr const char* StoryDatabaseAddress = "Dialogue/StoryDatabase";
    static constexpr const char* GameStateEventDatabaseAddress = "Dialogue/GameStateEventDatabase";
    static constexpr const char* ScriptDatabaseAddress = "Dialogue/ScriptMetadataDatabase";
    static constexpr const char* CompanionAddressPrefix = "Companions/";

    // Tables empty; loads nothing.
    DialogueManager();

    // Raised with the script of each event taken from the queue.
    Engine::Action<std::shared_ptr<DialogueScriptMetadata>> onScriptEventTriggered;

    std::shared_ptr<StoryDatabase> storyDatabase;
    std::shared_ptr<GameStateEventDatabase> gameStateEventDatabase;
    std::shared_ptr<ScriptMetadataDatabase> scriptDatabase;
    // Per story id, the index of its current phase (the phase count once finished).
    Engine::Dictionary<Engine::String, int32_t> storyProgress;
    // Active events in activation order; may hold an event more than once.
    Engine::List<EventPtr> activeEventList;
    // Events waiting to be handed out, taken from the front.
    std::list<EventPtr> eventQueue;
    Engine::HashSet<EventPtr> completedEvents;
    // The enabled characters.
    Engine::HashSet<DialogueScriptCharacter> accessPoints;
    Engine::HashSet<std::shared_ptr<DialogueGameStateEvent>> activatedGameStateEvents;

    // Starts loading the databases and setting up phase 0 of every story; not
    // awaited (a failure is logged once). A second call does nothing.
    void Initialize();
    // The task of that start: null before Initialize, faulted with its failure.
    Engine::Task<void> initializeTask() const;
    // Whether the databases have been read.
    bool isInitialized() const noexcept;

    // Reports a gameplay moment: queues the active scripts waiting for it and
    // hands out the next queued event.
    void Trigger(DialogueScriptTrigger trigger);
    // Activates the game-state events whose conditions now hold (each once).
    void RefreshGameStateEvents();
    // Marks the first active event with this id completed and advances the
    // stories whose current phase is done. An id that matches no active event
    // changes nothing and logs a warning.
    void CompleteEvent(const Engine::String& id);
    void EnableAccessPoint(DialogueScriptCharacter c);
    void DisableAccessPoint(DialogueScriptCharacter c);
    // True when e is among the required events of some story's current phase.
    bool IsEventRequired(const EventPtr& e) const;
    // The story's current phase, or null once it is finished.
    std::shared_ptr<DialogueStoryPhase> GetStoryPhase(const Engine::String& storyId) const;
    // The story's progress counter. Throws InvalidOperationException before the
    // databases are read, KeyNotFoundException for a story it does not know.
    int32_t GetStoryPhaseProgress(const Engine::String& story) const;
    // Adds one to the counter; the new current phase, or null past the last.
    std::shared_ptr<DialogueStoryPhase> AdvanceStory(const Engine::String& storyId);
    bool AreConditionsFulfilled(const Conditions& conditions) const;
    bool IsConditionFulfilled(const DialogueCondition& c) const;
    // Begins a phase: activates its required and active events, deactivates the others.
    void SetupStoryPhase(const std::shared_ptr<DialogueStoryPhase>& phase);
    // Hands out the event at the front of the queue (dropped with no subscriber).
    void ProcessNextQueuedEvent();
    // Applies e by its type; companion events finish after their asset loads
    // (not awaited; a failure is logged once).
    void ActivateEvent(const EventPtr& e);
    // Removes the first occurrence of a Script event from the active events.
    void DeactivateEvent(const EventPtr& e);

private:
    Engine::Task<void> InitializeAsync();
    Engine::Task<void> ActivateCompanionEvent(EventPtr e);
    void RequireDatabases(const char* operation) const;

    Engine::Task<void> initializeTask_;
};

} // namespace DM
