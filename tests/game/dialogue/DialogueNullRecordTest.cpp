// A dialogue database whose key stands for null: the reader refuses it with a
// document error naming the database and the key, so the dialogue manager,
// which takes every story and script under a key as there, never meets it
// (it used to crash on the null story when it set up the stories, and on the
// null script when a trigger looked its event up).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/json/Json.h"
#include "game/dialogue/ScriptMetadataDatabase.h"
#include "game/dialogue/StoryDatabase.h"
#include "DialogueTestSupport.h"

namespace DialogueTests {
namespace {

using DM::DialogueManager;
using Engine::String;

struct NullRecordCase {
    const char* name;
    // Reads the text, naming it "dialogue.json".
    void (*read)(const String& text);
    const char* text;
    const char* key;
};

void PrintTo(const NullRecordCase& c, std::ostream* os) { *os << c.name; }

void ReadStories(const String& text) { DM::StoryDatabase::FromJson(text, "dialogue.json"); }
void ReadScripts(const String& text) { DM::ScriptMetadataDatabase::FromJson(text, "dialogue.json"); }

class NullRecordRead : public ::testing::TestWithParam<NullRecordCase> {};

TEST_P(NullRecordRead, IsADocumentErrorNamingTheKey) {
    const NullRecordCase& c = GetParam();
    try {
        c.read(String(c.text));
        FAIL() << "a null record was read";
    } catch (const Engine::JsonException& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("dialogue.json"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("\"") + c.key + "\""), std::string::npos) << message;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NullRecordRead,
    ::testing::Values(
        NullRecordCase{"NullStory", &ReadStories, R"({"stories": {"s": {"id": "s"}, "gone": null}})", "gone"},
        NullRecordCase{"NullScript", &ReadScripts,
                       R"({"scripts": {"gone": null, "a": {"id": "a", "dialogueData": "Dialogue/Conversations/A"}}})",
                       "gone"}),
    [](const ::testing::TestParamInfo<NullRecordCase>& info) { return std::string(info.param.name); });

class NullRecordInitializeTest : public DialogueFixture {
protected:
    // Initialises a manager over the three texts; the fault it ended with.
    std::string InitializeFault(const std::string& stories, const std::string& scripts) {
        AddText(DialogueManager::StoryDatabaseAddress, stories);
        AddText(DialogueManager::GameStateEventDatabaseAddress, R"({"events": []})");
        AddText(DialogueManager::ScriptDatabaseAddress, scripts);
        manager = std::make_shared<DialogueManager>();
        manager->Initialize();
        StepUntil([this] { return manager->initializeTask().IsCompleted(); }, 20);
        EXPECT_TRUE(manager->initializeTask().IsFaulted());
        EXPECT_FALSE(manager->isInitialized());
        if (!manager->initializeTask().IsFaulted()) return {};
        EXPECT_THROW(manager->initializeTask().Result(), Engine::JsonException);
        return Engine::DescribeException(manager->initializeTask().Exception()).str();
    }
};

TEST_F(NullRecordInitializeTest, ANullStoryFailsTheInitializationNamingTheDatabase) {
    const std::string fault = InitializeFault(R"({"stories": {"gone": null}})", ScriptsJson({}));
    EXPECT_NE(fault.find("story database"), std::string::npos) << fault;
    EXPECT_NE(fault.find("\"gone\""), std::string::npos) << fault;
}

TEST_F(NullRecordInitializeTest, ANullScriptFailsTheInitializationNamingTheDatabase) {
    const std::string fault = InitializeFault(
        R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [{"type": 0, "id": "gone"}]}]}}})",
        R"({"scripts": {"gone": null}})");
    EXPECT_NE(fault.find("script metadata database"), std::string::npos) << fault;
    EXPECT_NE(fault.find("\"gone\""), std::string::npos) << fault;
}

} // namespace
} // namespace DialogueTests
