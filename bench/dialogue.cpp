// Costs of the dialogue subsystem: reading and parsing a conversation table
// of 1,000 rows, and Trigger over a few hundred active events (with no access
// point enabled, as in play; picking one optional event; queueing required ones).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/Random.h"
#include "game/dialogue/CsvReader.h"
#include "game/dialogue/DialogueManager.h"
#include "game/dialogue/DialogueParser.h"

namespace {

using namespace DM;

// Builds a header and the given number of records in memory. The quoted text holds a comma and a
// line break, so each record spans two lines and the reader has to respect the quotes.
std::string Table(int rows) {
    std::string csv = "ConversationId,Actor,Expression,Text,Side,Action,Effect\n";
    for (int i = 0; i < rows; ++i) {
        // Conversation ids repeat every 50 rows, so 1,000 rows make 50 interleaved conversations
        // of 20 lines. Row 7 is on the left with Shake; row 8 is on the right with an empty
        // effect.
        csv += "conversation" + std::to_string(i % 50) + ",Elder,Smile,\"Line " + std::to_string(i) +
               ", with a comma\nand a second line.\"," + (i % 2 ? "Left" : "Right") + ",Speak Line," +
               (i % 7 ? "" : "Shake") + "\n";
    }
    return csv;
}

void BM_CsvRead(benchmark::State& state) {
    const Engine::String csv(Table(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(CsvReader::Read(csv).size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(csv.size()));
}
BENCHMARK(BM_CsvRead)->Arg(1000);

void BM_ParseDialogueData(benchmark::State& state) {
    const Engine::String csv(Table(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(DialogueParser::ParseDialogueDataFromCSV(csv).Count());
    // Items are table rows, not the conversations that the parser returns.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseDialogueData)->Arg(1000);

// A manager whose story "s" has `count` script events in its phase 0, required
// or merely active, all on RoomOneEntered for the Elder; set up as Initialize does.
std::shared_ptr<DialogueManager> ManagerWith(int count, bool required) {
    // The JSON is assembled as text, with a comma before every entry but the first. Each event and
    // its script share an id, such as e0, which ties the two databases together.
    std::string events;
    std::string scripts;
    for (int i = 0; i < count; ++i) {
        const std::string id = "e" + std::to_string(i);
        events += (i ? "," : "") + std::string("{\"type\": 0, \"id\": \"") + id + "\"}";
        // Trigger 10 and character 1 must keep matching RoomOneEntered and Elder, which the
        // benchmarks pass, or Trigger would find nothing to fire.
        scripts += (i ? "," : "") + std::string("\"") + id + "\": {\"id\": \"" + id +
                   "\", \"dialogueData\": \"Dialogue/Conversations/" + id + "\", \"trigger\": 10, \"type\": 0, \"character\": 1}";
    }
    // Only the key of the list differs, so required and optional runs work on identical events.
    const std::string list = required ? "requiredEvents" : "activeEvents";
    auto manager = std::make_shared<DialogueManager>();
    manager->storyDatabase = StoryDatabase::FromJson(
        Engine::String("{\"stories\": {\"s\": {\"id\": \"s\", \"phases\": [{\"" + list + "\": [" + events + "]}]}}}"));
    manager->gameStateEventDatabase = GameStateEventDatabase::FromJson(Engine::String("{\"events\": []}"));
    manager->scriptDatabase = ScriptMetadataDatabase::FromJson(Engine::String("{\"scripts\": {" + scripts + "}}"));
    // The databases and the progress entry for the story are in place before its phase is looked
    // up and set up.
    manager->storyProgress.Add("s", 0);
    manager->SetupStoryPhase(manager->GetStoryPhase("s"));
    return manager;
}

// An empty listener: the event has a subscriber, but its handling adds next to no time.
void Ignore(std::shared_ptr<DialogueScriptMetadata>) {}

void BM_TriggerNoAccessPoint(benchmark::State& state) {
    auto manager = ManagerWith(static_cast<int>(state.range(0)), true);
    for (auto _ : state) manager->Trigger(DialogueScriptTrigger::RoomOneEntered);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerNoAccessPoint)->Arg(100)->Arg(300);

void BM_TriggerOptionalPick(benchmark::State& state) {
    // The fixed seed makes the sequence of random picks repeatable between runs.
    Engine::Random::InitState(43);
    auto manager = ManagerWith(static_cast<int>(state.range(0)), false);
    manager->EnableAccessPoint(DialogueScriptCharacter::Elder);
    manager->onScriptEventTriggered += &Ignore;
    for (auto _ : state) manager->Trigger(DialogueScriptTrigger::RoomOneEntered);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerOptionalPick)->Arg(100)->Arg(300);

void BM_TriggerRequiredQueue(benchmark::State& state) {
    auto manager = ManagerWith(static_cast<int>(state.range(0)), true);
    manager->EnableAccessPoint(DialogueScriptCharacter::Elder);
    manager->onScriptEventTriggered += &Ignore;
    for (auto _ : state) {
        manager->Trigger(DialogueScriptTrigger::RoomOneEntered);
        state.PauseTiming();
        // Empties the queue outside the timing, so each Trigger starts from an empty queue and not
        // one that grows with every iteration.
        manager->eventQueue.clear();
        state.ResumeTiming();
    }
    // Items are the events set up for the manager, so the rate is per event and can be compared
    // between 100 and 300.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TriggerRequiredQueue)->Arg(100)->Arg(300);

} // namespace
