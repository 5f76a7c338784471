// Large dialogue inputs read and write in time linear in their size: both
// cases below took minutes when the filler of an action cell was erased one
// space at a time, and when each shared event of a common id searched its
// "$id" name from "#2" again.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/json/Json.h"
#include "game/dialogue/DialogueParser.h"
#include "game/dialogue/StoryDatabase.h"

namespace {

using DM::DialogueParser;
using Engine::String;

TEST(DialogueLargeInput, AnActionCellFullOfFillerParses) {
    const std::size_t spaces = 1000000;
    const std::string table = "ConversationId,Actor,Expression,Text,Side,Action,Effect\n"
                              "a,Elder,,Hello.,Left,Speak" +
                              std::string(spaces, ' ') + "Line,S h a k e\n";
    const auto conversations = DialogueParser::ParseDialogueDataFromCSV(String(table));
    ASSERT_EQ(conversations.Count(), 1);
    const auto& lines = *conversations.Get("a")->lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].type, DM::DialogueLineType::SpeakLine);
    EXPECT_EQ(lines[0].effect, DM::DialogueEffectType::Shake);
}

TEST(DialogueLargeInput, ManySharedEventsOfOneIdWriteDistinctNamesAndReadBack) {
    const int events = 8000;
    std::string defined;
    std::string referred;
    for (int i = 0; i < events; ++i) {
        defined += (i ? "," : "") + std::string(R"({"$id": "n)") + std::to_string(i) + R"(", "type": 0, "id": "x"})";
        referred += (i ? "," : "") + std::string(R"({"$ref": "n)") + std::to_string(i) + R"("})";
    }
    const auto db = DM::StoryDatabase::FromJson(String(R"({"stories": {"s": {"id": "s", "phases": [{"activeEvents": [)" +
                                                       defined + R"(], "deactivatedEvents": [)" + referred + "]}]}}}"));
    const String written = db->ToJson();

    // Each event is defined once under its own name and referred to once.
    const Engine::JsonValue json = Engine::Json::Parse(written.view());
    const auto& phase = json["stories"]["s"]["phases"][0];
    ASSERT_EQ(phase["activeEvents"].size(), static_cast<std::size_t>(events));
    EXPECT_EQ(phase["activeEvents"][0]["$id"], "x");
    EXPECT_EQ(phase["activeEvents"][1]["$id"], "x#2");
    EXPECT_EQ(phase["activeEvents"][events - 1]["$id"], "x#" + std::to_string(events));
    EXPECT_EQ(phase["deactivatedEvents"][events - 1], (Engine::JsonValue{{"$ref", "x#" + std::to_string(events)}}));

    const auto back = DM::StoryDatabase::FromJson(written);
    const auto& phaseBack = *back->Get("s")->GetPhase(0);
    EXPECT_EQ((*phaseBack.activeEvents)[7], (*phaseBack.deactivatedEvents)[7]);
    EXPECT_NE((*phaseBack.activeEvents)[7], (*phaseBack.activeEvents)[8]);
    EXPECT_EQ(back->ToJson(), written);
}

} // namespace
