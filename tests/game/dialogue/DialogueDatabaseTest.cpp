// The three dialogue databases and their JSON: the forms content authors
// write, absent arrays, the shared-record notation ("$id" / {"$ref"}) and the
// conversation-reference adapter.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/json/Json.h"
#include "game/dialogue/AssetReferenceDialogueDataAdapter.h"
#include "game/dialogue/GameStateEventDatabase.h"
#include "game/dialogue/ScriptMetadataDatabase.h"
#include "game/dialogue/StoryDatabase.h"

namespace {

using namespace DM;
using Engine::JsonException;
using Engine::String;

// Returns the error text, or "read" when nothing was thrown. That word contains none of the
// looked-for fragments, so a text wrongly accepted fails the comparison.
std::string ErrorOf(const std::string& json) {
    try {
        StoryDatabase::FromJson(String(json), "stories.json");
    } catch (const std::exception& e) {
        return e.what();
    }
    return "read";
}

// The phase is dereferenced unchecked, so the index must exist, and the reference is good only
// while the database lives.
const DialogueStoryPhase& Phase(const StoryDatabase& db, const char* story, int index) {
    return *db.Get(story)->GetPhase(index);
}

TEST(StoryDatabaseJson, ReadsStoriesInTextOrderWithTheirPhases) {
    auto db = StoryDatabase::FromJson(R"({"stories": {
        "zeta": {"id": "zeta", "phases": [
            {"conditions": [{"type": 0, "id": "alpha", "intValue": 2}],
             "requiredEvents": [{"type": 0, "id": "z1"}],
             "activeEvents": [{"type": 2, "id": "Owl"}],
             "deactivatedEvents": []}]},
        "alpha": {"id": "alpha", "phases": [{}, {"requiredEvents": null}]}}})");
    // zeta is written before alpha on purpose: a container that sorts its keys would give them
    // back the other way round.
    EXPECT_EQ(db->keys(), (std::vector<String>{"zeta", "alpha"})) << "the JSON object's order";
    ASSERT_EQ(db->values().size(), 2u);
    EXPECT_EQ(db->values()[0]->id, "zeta");

    const DialogueStoryPhase& z = Phase(*db, "zeta", 0);
    ASSERT_TRUE(z.conditions);
    // The numbers in the JSON are enumerator values, and conditions and events have separate
    // enumerations, so renumbering either changes what written content means.
    EXPECT_EQ((*z.conditions)[0]->type, DialogueConditionType::StoryProgress);
    EXPECT_EQ((*z.conditions)[0]->id, "alpha");
    EXPECT_EQ((*z.conditions)[0]->intValue, 2);
    EXPECT_EQ((*z.requiredEvents)[0]->id, "z1");
    EXPECT_EQ((*z.activeEvents)[0]->type, DialogueEventType::ShowCompanion);
    // The pointer is checked before its contents because a present but empty array and a missing
    // one are different states, and both must survive reading.
    ASSERT_TRUE(z.deactivatedEvents) << "an empty array is present";
    EXPECT_TRUE(z.deactivatedEvents->empty());

    const DialogueStoryPhase& a0 = Phase(*db, "alpha", 0);
    EXPECT_FALSE(a0.conditions) << "a missing array stays absent";
    EXPECT_FALSE(a0.requiredEvents);
    EXPECT_FALSE(a0.activeEvents);
    EXPECT_FALSE(a0.deactivatedEvents);
    EXPECT_FALSE(Phase(*db, "alpha", 1).requiredEvents) << "null is absent too";
}

TEST(StoryDatabaseJson, GetPhaseOutsideThePhasesIsNothing) {
    auto db = StoryDatabase::FromJson(R"({"stories": {"s": {"id": "s", "phases": [{}, {}]}, "none": {"id": "none"}}})");
    auto s = db->Get("s");
    EXPECT_TRUE(s->GetPhase(0));
    EXPECT_TRUE(s->GetPhase(1));
    // -1 and 2 lie just outside the two phases; both give nothing instead of throwing, so a caller
    // can step past the end to learn that a story is over.
    EXPECT_FALSE(s->GetPhase(-1));
    EXPECT_FALSE(s->GetPhase(2));
    EXPECT_FALSE(db->Get("none")->GetPhase(0)) << "a story without phases";
}

TEST(StoryDatabaseJson, EventsWrittenOutTwiceAreTwoEventsAndAReferenceIsOne) {
    auto db = StoryDatabase::FromJson(R"({"stories": {"s": {"id": "s", "phases": [
        {"requiredEvents": [{"type": 0, "id": "x"}, {"$id": "shared", "type": 0, "id": "y"}]},
        {"deactivatedEvents": [{"type": 0, "id": "x"}, {"$ref": "shared"}]}]},
        "t": {"id": "t", "phases": [{"requiredEvents": [{"$ref": "shared"}]}]}}})");
    const auto& first = *Phase(*db, "s", 0).requiredEvents;
    const auto& second = *Phase(*db, "s", 1).deactivatedEvents;
    // Events are held by pointer and compared by identity here. The two x events agree in each
    // field, yet they are separate objects; sharing one takes an explicit reference.
    EXPECT_NE(first[0], second[0]) << "same type and id, written twice: two events";
    EXPECT_EQ(first[0]->id, second[0]->id);
    EXPECT_EQ(first[1], second[1]) << "one record, referred to";
    EXPECT_EQ(first[1], (*Phase(*db, "t", 0).requiredEvents)[0]) << "names span the whole text";
    EXPECT_EQ(first[1]->id, "y");
}

TEST(StoryDatabaseJson, AReferenceMayComeBeforeItsDefinition) {
    auto db = StoryDatabase::FromJson(R"({"stories": {"s": {"id": "s", "phases": [
        {"activeEvents": [{"$ref": "later"}]},
        {"deactivatedEvents": [{"$id": "later", "type": 0, "id": "late"}]}]}}})");
    // The referring phase is read before the event exists, so the reference has to end up at the
    // same object as the later definition, with its fields filled in. An unknown name can thus be
    // reported only once the whole text has been seen.
    const auto& early = (*Phase(*db, "s", 0).activeEvents)[0];
    EXPECT_EQ(early, (*Phase(*db, "s", 1).deactivatedEvents)[0]);
    EXPECT_EQ(early->id, "late");
}

struct BadText {
    const char* name;
    std::string json;
    // A fragment of the expected message, not the whole, so the wording around it may change
    // freely.
    const char* mentions;
};

class StoryDatabaseJsonErrors : public ::testing::TestWithParam<BadText> {};

TEST_P(StoryDatabaseJsonErrors, FailWithAMessageNamingTheProblem) {
    const BadText& c = GetParam();
    const std::string message = ErrorOf(c.json);
    // Both the problem and the source must be named, so that an author with several files can tell
    // which one to open.
    EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
    EXPECT_NE(message.find("stories.json"), std::string::npos) << "names the source: " << message;
}

// The malformed text can only be checked for its source name. The others each break one rule: a
// number in quotes is not converted, a name may be defined once, and a reference may not carry
// members of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoryDatabaseJsonErrors,
    ::testing::Values(
        BadText{"Malformed", R"({"stories": {)", "stories.json"},
        BadText{"PhasesNotAnArray", R"({"stories": {"s": {"id": "s", "phases": {}}}})", "phases"},
        BadText{"StoriesNotAnObject", R"({"stories": []})", "an object mapping identifiers"},
        BadText{"IntValueNotANumber",
                R"({"stories": {"s": {"id": "s", "phases": [{"conditions": [{"type": 0, "id": "s", "intValue": "2"}]}]}}})",
                "intValue"},
        BadText{"UnknownReference", R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [{"$ref": "ghost"}]}]}}})",
                "\"ghost\""},
        BadText{"DefinedTwice",
                R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [{"$id": "e", "id": "a"}, {"$id": "e", "id": "b"}]}]}}})",
                "defined twice"},
        BadText{"ReferenceWithMembers",
                R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [{"$id": "e", "id": "a"}, {"$ref": "e", "id": "b"}]}]}}})",
                "stands alone"},
        BadText{"ReferenceNotAName", R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [{"$ref": 3}]}]}}})",
                "\"$ref\" must be a name"}),
    [](const ::testing::TestParamInfo<BadText>& info) { return std::string(info.param.name); });

TEST(StoryDatabaseJson, WritingKeepsSharingAndAbsenceAndReadsBackTheSame) {
    auto db = StoryDatabase::FromJson(R"({"stories": {"s": {"id": "s", "phases": [
        {"requiredEvents": [{"$id": "anything", "type": 0, "id": "y"}, {"type": 0, "id": "y"}],
         "activeEvents": [{"type": 1, "id": "solo"}]},
        {"deactivatedEvents": [{"$ref": "anything"}]}]}}})");
    const String json = db->ToJson();
    const Engine::JsonValue written = Engine::Json::Parse(json.view());
    const auto& phases = written["stories"]["s"]["phases"];
    // The name is made anew from the event's id, so the author's "anything" is not kept. Names in
    // the text serve only to link records and must not be relied on after a rewrite.
    EXPECT_EQ(phases[0]["requiredEvents"][0]["$id"], "y") << json;
    // This event has the same id y as the shared one but is a separate object, so sharing is
    // judged by identity and not by id.
    EXPECT_FALSE(phases[0]["requiredEvents"][1].contains("$id")) << "an event met once is written plainly";
    EXPECT_FALSE(phases[0]["activeEvents"][0].contains("$id"));
    // Comparing the whole value shows that the second mention holds nothing but the reference,
    // which the reader insists on.
    EXPECT_EQ(phases[1]["deactivatedEvents"][0], (Engine::JsonValue{{"$ref", "y"}}));
    EXPECT_TRUE(phases[0]["conditions"].is_null()) << "absent stays absent";

    auto again = StoryDatabase::FromJson(json);
    const auto& required = *Phase(*again, "s", 0).requiredEvents;
    EXPECT_EQ(required[0], (*Phase(*again, "s", 1).deactivatedEvents)[0]);
    // The two y events must still be apart after the round trip, or a written file would merge
    // what its author kept separate.
    EXPECT_NE(required[0], required[1]);
    EXPECT_FALSE(Phase(*again, "s", 0).conditions);
    // Writing what was read back gives the same text, so saving an unchanged database causes no
    // differences in the file.
    EXPECT_EQ(again->ToJson(), json);
}

TEST(StoryDatabase, LookupsAndAdditions) {
    StoryDatabase db;
    auto story = std::make_shared<DialogueStory>();
    story->id = "main";
    db.Add(story);
    EXPECT_EQ(db.Get("main"), story);
    auto twin = std::make_shared<DialogueStory>();
    twin->id = "main";
    // Stories are keyed by their id: a different object with an id already taken is refused, and
    // the first one is not replaced.
    EXPECT_THROW(db.Add(twin), Engine::ArgumentException);
    try {
        db.Get("side");
        FAIL();
    } catch (const Engine::Exception& e) {
        EXPECT_NE(e.Message().str().find("\"side\""), std::string::npos) << e.Message();
    }
    // A null key is rejected with an engine exception, like an unknown one.
    EXPECT_THROW(db.Get(String()), Engine::Exception);
}

TEST(ScriptMetadataDatabaseJson, ReadsScriptsAndKeepsConversationKeysThroughTheAdapter) {
    auto db = ScriptMetadataDatabase::FromJson(R"({"scripts": {
        "hello": {"id": "hello", "dialogueData": "Dialogue/Conversations/Hello", "trigger": 30, "type": 1, "character": 2}}})");
    auto script = db->Get("hello");
    EXPECT_EQ(script->id, "hello");
    // The JSON holds a bare string for this field; the adapter turns it into a reference whose
    // runtime key is that string.
    EXPECT_EQ(script->dialogueData.RuntimeKey(), "Dialogue/Conversations/Hello");
    // 30, 1 and 2 in the text map to these three enumerators. Written content depends on the
    // numbers, so new enumerators must not shift them.
    EXPECT_EQ(script->trigger, DialogueScriptTrigger::RoomThreeEntered);
    EXPECT_EQ(script->type, DialogueScriptType::Bark);
    EXPECT_EQ(script->character, DialogueScriptCharacter::Smith);

    const Engine::JsonValue written = Engine::Json::Parse(db->ToJson().view());
    EXPECT_EQ(written["scripts"]["hello"]["dialogueData"], "Dialogue/Conversations/Hello");
    // Reading the written text and writing it again must give the same string, which covers the
    // adapter in both directions.
    EXPECT_EQ(ScriptMetadataDatabase::FromJson(db->ToJson())->ToJson(), db->ToJson());

    EXPECT_THROW(ScriptMetadataDatabase::FromJson(R"({"scripts": {"x": {"id": "x", "dialogueData": 5}}})"), JsonException);
    // Null is an error here, unlike the phase arrays, where it means absent.
    EXPECT_THROW(ScriptMetadataDatabase::FromJson(R"({"scripts": {"x": {"id": "x", "dialogueData": null}}})"), JsonException)
        << "the adapter reads strings only";
}

TEST(ScriptMetadataDatabase, IsAbsentUntilReadOrAddedTo) {
    ScriptMetadataDatabase db;
    EXPECT_FALSE(db.scripts());
    // Looking something up before any scripts exist throws an engine exception, the same as for an
    // unknown id.
    EXPECT_THROW(db.Get("x"), Engine::Exception);
    auto script = std::make_shared<DialogueScriptMetadata>();
    script->id = "x";
    db.Add(script);
    // The first Add creates the collection, so a caller need not prepare it.
    ASSERT_TRUE(db.scripts());
    EXPECT_EQ(db.Get("x"), script);
    try {
        db.Get("y");
        FAIL();
    } catch (const Engine::Exception& e) {
        EXPECT_NE(e.Message().str().find("\"y\""), std::string::npos) << e.Message();
    }
    // Reading an object without the member does not create an empty collection, so absence stays
    // distinct from having no scripts.
    EXPECT_FALSE(ScriptMetadataDatabase::FromJson("{}")->scripts()) << "no \"scripts\": still absent";
}

TEST(AssetReferenceDialogueDataAdapter, WritesTheKeyAndReadsItBackUnchanged) {
    AssetReferenceDialogueDataAdapter adapter;
    const AssetReferenceDialogueData reference(String("Dialogue/Conversations/Intro"));
    const Engine::JsonValue json = adapter.Serialize(reference);
    // The printed form is just the quoted key with no wrapping object, which is the form authors
    // write by hand.
    EXPECT_EQ(Engine::Json::Print(json), "\"Dialogue/Conversations/Intro\"");
    EXPECT_EQ(adapter.Deserialize(json).RuntimeKey(), "Dialogue/Conversations/Intro");
    EXPECT_THROW(adapter.Deserialize(Engine::JsonValue(3)), JsonException);
}

TEST(GameStateEventDatabaseJson, ReadsEventsInOrderAndSharesWithinTheText) {
    // Events here form an array and have no keys of their own, so they are told apart by position.
    // The "$id" notation works inside it as in the story text.
    auto db = GameStateEventDatabase::FromJson(R"({"events": [
        {"dialogueEvent": {"$id": "e", "type": 0, "id": "a"}, "conditions": [{"type": 1, "id": "Forest"}]},
        {"dialogueEvent": {"$ref": "e"}},
        {"dialogueEvent": {"type": 0, "id": "a"}}]})");
    ASSERT_EQ(db->events.size(), 3u);
    EXPECT_EQ(db->events[0]->dialogueEvent, db->events[1]->dialogueEvent);
    // Same type and id, but written out again without a reference: a separate event, so only the
    // first two entries share one.
    EXPECT_NE(db->events[0]->dialogueEvent, db->events[2]->dialogueEvent);
    EXPECT_EQ((*db->events[0]->conditions)[0]->type, DialogueConditionType::BiomeUnlocked);
    EXPECT_FALSE(db->events[1]->conditions);
}

} // namespace
