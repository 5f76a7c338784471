// Conversations from a conversation table: grouping by id in order of first
// appearance, the cells of each line, and each way a table can be refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/dialogue/DialogueParser.h"

namespace {

using DM::DialogueData;
using DM::DialogueEffectType;
using DM::DialogueLineData;
using DM::DialogueLineType;
using DM::DialogueParser;
using DM::DialogueSideOfScreen;
using Engine::String;

// Ends in a line break, so a test appends its rows straight after it. Rows under this header must
// keep its seven-cell order, empty cells included: "a,E,,t,,SpeakLine," leaves out expression,
// side and effect.
const char* const kHeader = "ConversationId,Actor,Expression,Text,Side,Action,Effect\n";

// The id must be in the result, because what Get returns is dereferenced without a check.
std::vector<std::string> Texts(const DialogueParser::Conversations& conversations, const char* id) {
    std::vector<std::string> out;
    for (const DialogueLineData& line : *conversations.Get(id)->lines) out.push_back(line.text.str());
    return out;
}

TEST(DialogueParser, BuildsOneConversationPerIdWithItsLinesInTableOrder) {
    // The rows of a and b alternate, so grouping has to collect lines that are not next to each
    // other. The third row has text but no id and must vanish without starting a conversation. The
    // fourth gives its side, action and effect as numbers instead of names.
    const std::string csv = std::string(kHeader) +
                            "a,Elder,Smile,\"Hello, hunter.\",Left,SpeakLine,Shake\n"
                            "b,Cook,,Stew?,Right,Speak Line,\n"
                            ",Nobody,,skipped,,,\n"
                            "a,Hunter,Neutral,Hi.,1,2,2\n"
                            "b,Cook,,,,LeaveConversation,\n";
    DialogueParser::Conversations result = DialogueParser::ParseDialogueDataFromCSV(String(csv));

    // The keys are read by iteration, not looked up, so this also checks order: a comes before b
    // because its first row does.
    std::vector<std::string> ids;
    for (const auto& pair : result) ids.push_back(pair.Key.str());
    EXPECT_EQ(ids, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Texts(result, "a"), (std::vector<std::string>{"Hello, hunter.", "Hi."}));
    // An empty text still makes a line. What drops a row is an empty id, so b keeps two lines, the
    // second with "" as its text.
    EXPECT_EQ(Texts(result, "b"), (std::vector<std::string>{"Stew?", ""}));

    const DialogueLineData& first = (*result.Get("a")->lines)[0];
    EXPECT_EQ(first.actor, "Elder");
    EXPECT_EQ(first.expression, "Smile");
    EXPECT_EQ(first.side, DialogueSideOfScreen::Left);
    EXPECT_EQ(first.type, DialogueLineType::SpeakLine);
    EXPECT_EQ(first.effect, DialogueEffectType::Shake);

    const DialogueLineData& second = (*result.Get("a")->lines)[1];
    EXPECT_EQ(second.side, static_cast<DialogueSideOfScreen>(1)) << "a number stands for its member";
    EXPECT_EQ(second.type, static_cast<DialogueLineType>(2));
    EXPECT_EQ(second.effect, static_cast<DialogueEffectType>(2));

    const DialogueLineData& cook = (*result.Get("b")->lines)[0];
    EXPECT_EQ(cook.type, DialogueLineType::SpeakLine) << "the filler inside the action is dropped";
    EXPECT_EQ(cook.effect, static_cast<DialogueEffectType>(0)) << "an empty effect is 0";
    EXPECT_EQ((*result.Get("b")->lines)[1].side, static_cast<DialogueSideOfScreen>(0)) << "an empty side is 0";
}

TEST(DialogueParser, ColumnsInAnotherOrderGiveTheSameConversations) {
    // The quoted comma sits in both tables: splitting "One, two" into two cells would shift the
    // ones after it and show up as a difference below.
    const std::string ordered = std::string(kHeader) + "a,Elder,Smile,\"One, two\",Right,JoinConversation,Flash\n";
    const std::string shuffled =
        "Effect,Text,Action,ConversationId,Side,Expression,Actor\nFlash,\"One, two\",JoinConversation,a,Right,Smile,Elder\n";
    const auto x = DialogueParser::ParseDialogueDataFromCSV(String(ordered));
    const auto y = DialogueParser::ParseDialogueDataFromCSV(String(shuffled));
    // These stop the test before the first lines are dereferenced, should either table give no
    // conversation.
    ASSERT_EQ(x.Count(), 1);
    ASSERT_EQ(y.Count(), 1);
    const DialogueLineData& a = (*x.Get("a")->lines)[0];
    const DialogueLineData& b = (*y.Get("a")->lines)[0];
    EXPECT_EQ(a.actor, b.actor);
    EXPECT_EQ(a.expression, b.expression);
    EXPECT_EQ(a.text, b.text);
    EXPECT_EQ(a.side, b.side);
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.effect, b.effect);
}

TEST(DialogueParser, AFinalLineBreakAddsNoLineAndNoConversation) {
    // The first break ends the row and the second leaves an empty row behind it. Neither may add a
    // line to a or a conversation under an empty id, hence one conversation with one line.
    const auto result = DialogueParser::ParseDialogueDataFromCSV(String(std::string(kHeader) + "a,E,,t,,SpeakLine,\n\n"));
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(result.Get("a")->lines->size(), 1u);
}

TEST(DialogueParser, ASideOfZeroIsTheFirstMember) {
    // The digit 0 has to be accepted as a value of its own, although an empty side cell also ends
    // up as 0.
    const auto result = DialogueParser::ParseDialogueDataFromCSV(String(std::string(kHeader) + "a,E,,t,0,SpeakLine,\n"));
    EXPECT_EQ((*result.Get("a")->lines)[0].side, static_cast<DialogueSideOfScreen>(0));
}

struct FailureCase {
    const char* name;
    // Owns its characters, since each table is joined from kHeader and its rows at run time and a
    // plain pointer to that temporary would dangle.
    std::string csv;
    const char* mentions;  // text the message must hold
};

class DialogueParserFailures : public ::testing::TestWithParam<FailureCase> {};

// A table that parses reaches FAIL. A refusal must arrive as an Engine::Exception; this is wider
// than the FormatException caught in the message test below, so the missing-column cases are not
// tied to that type. Another exception type escapes the handler and fails the test.
TEST_P(DialogueParserFailures, RefusesTheTableWithAClearMessage) {
    const FailureCase& c = GetParam();
    try {
        DialogueParser::ParseDialogueDataFromCSV(String(c.csv));
        FAIL() << "parsed";
    } catch (const Engine::Exception& e) {
        EXPECT_NE(e.Message().str().find(c.mentions), std::string::npos) << e.Message();
    }
}

// Row 2 is the failing one where a row is named.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogueParserFailures,
    ::testing::Values(
        FailureCase{"SideNotAMember", std::string(kHeader) + "a,E,,t,,SpeakLine,\na,E,,t,Middle,SpeakLine,\n", "\"Middle\""},
        FailureCase{"SideIsCaseSensitive", std::string(kHeader) + "a,E,,t,,SpeakLine,\na,E,,t,left,SpeakLine,\n", "row 2"},
        FailureCase{"ActionEmpty", std::string(kHeader) + "a,E,,t,,SpeakLine,\na,E,,t,Left,,\n", "row 2"},
        FailureCase{"ActionUnknownAfterFillerRemoval", std::string(kHeader) + "a,E,,t,,SpeakLine,\na,E,,t,,Shout Line,\n",
                    "\"ShoutLine\""},
        FailureCase{"EffectUnknown", std::string(kHeader) + "a,E,,t,,SpeakLine,\na,E,,t,,SpeakLine,Wobble\n", "\"Wobble\""},
        FailureCase{"NumberOutOfRange", std::string(kHeader) + "a,E,,t,,SpeakLine,\na,E,,t,,99999999999,\n", "row 2"},
        FailureCase{"MissingIdColumn", "Actor,Expression,Text,Side,Action,Effect\nE,,t,,SpeakLine,\n", "\"ConversationId\""},
        // The first missing column in the order id, actor, expression, text, side, action, effect.
        FailureCase{"MissingActorBeforeSide", "ConversationId,Expression,Text,Action,Effect\na,,t,SpeakLine,\n", "\"Actor\""},
        FailureCase{"MissingSideBeforeEffect", "ConversationId,Actor,Expression,Text,Action\na,E,,t,SpeakLine\n", "\"Side\""},
        FailureCase{"MissingEffect", "ConversationId,Actor,Expression,Text,Side,Action\na,E,,t,,SpeakLine\n", "\"Effect\""}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(DialogueParser, EachParseFailureHasItsOwnMessage) {
    // Returns the refusal's message, or "parsed" when the row is accepted. That word contains none
    // of the three column words searched for below, so an accepted row fails its check.
    auto messageOf = [](const std::string& row) {
        try {
            DialogueParser::ParseDialogueDataFromCSV(String(std::string(kHeader) + row));
        } catch (const Engine::FormatException& e) {
            return e.Message().str();
        }
        return std::string("parsed");
    };
    // Each row has one bad cell, always X, and is otherwise valid, so the messages can differ by
    // column but not by the quoted value. The empty side in the other two rows is allowed.
    const std::string side = messageOf("a,E,,t,X,SpeakLine,\n");
    const std::string action = messageOf("a,E,,t,,X,\n");
    const std::string effect = messageOf("a,E,,t,,SpeakLine,X\n");
    EXPECT_NE(side.find("side"), std::string::npos) << side;
    EXPECT_NE(action.find("action"), std::string::npos) << action;
    EXPECT_NE(effect.find("effect"), std::string::npos) << effect;
    EXPECT_NE(side, action);
    EXPECT_NE(action, effect);
}

TEST(DialogueParser, ParsesMemberNamesOrNumbersOnly) {
    DialogueLineType type{};
    EXPECT_TRUE(DialogueParser::TryParseLineType("LeaveConversation", type));
    EXPECT_EQ(type, DialogueLineType::LeaveConversation);
    // Signed numbers are stored as they stand, which the cast back to int shows.
    EXPECT_TRUE(DialogueParser::TryParseLineType("-3", type));
    EXPECT_EQ(static_cast<int>(type), -3);
    EXPECT_TRUE(DialogueParser::TryParseLineType("+4", type));
    EXPECT_EQ(static_cast<int>(type), 4);
    // In order: nothing, a sign without digits (twice), two signs, a trailing letter, wrong case,
    // a leading space, and 2147483648, one more than a 32-bit int can hold. The space is refused
    // here although the table accepts "Speak Line", so filler has to be removed before this call.
    for (const char* bad : {"", "+", "-", "+-1", "1x", "speakline", " SpeakLine", "2147483648"}) {
        EXPECT_FALSE(DialogueParser::TryParseLineType(bad, type)) << '"' << bad << '"';
    }
}

} // namespace
