#pragma once
// DialogueParser: builds conversations from a conversation table (CsvReader).
// Rows are grouped by their conversation id (rows with an empty id are
// skipped), conversations in order of first appearance, each with its lines
// in table order. Columns are found by name, so their order is free:
//
//   ConversationId,Actor,Expression,Text,Side,Action,Effect
//   intro,Elder,Smile,"Welcome, hunter.",Left,Speak Line,
//
// Side is a DialogueSideOfScreen member name (case-sensitive) or a number, or
// empty; Action a DialogueLineType member or number, required; Effect a
// DialogueEffectType member or number, or empty. Spaces inside Action and
// Effect are filler and dropped ("Speak Line" reads as SpeakLine).
#include <memory>

#include "engine/core/Dictionary.h"
#include "engine/core/String.h"
#include "game/data/DialogueData.h"

namespace DM {

class DialogueParser {
public:
    static constexpr const char* IdColumn = "ConversationId";
    static constexpr const char* ActorColumn = "Actor";
    static constexpr const char* ExpressionColumn = "Expression";
    static constexpr const char* TextColumn = "Text";
    static constexpr const char* SideColumn = "Side";
    static constexpr const char* ActionColumn = "Action";
    static constexpr const char* EffectColumn = "Effect";
    // Removed from every action and effect cell before it is parsed.
    static constexpr const char* FillerText = " ";

    using Conversations = Engine::Dictionary<Engine::String, std::shared_ptr<DialogueData>>;

    // A missing column is an ArgumentException (reported in the order id,
    // actor, expression, text, side, action, effect); an unreadable side,
    // action or effect a FormatException naming the cell and the row.
    static Conversations ParseDialogueDataFromCSV(const Engine::String& csv);

    // A member name (case-sensitive) or a 32-bit number; false otherwise.
    static bool TryParseSide(const Engine::String& text, DialogueSideOfScreen& side);
    static bool TryParseLineType(const Engine::String& text, DialogueLineType& type);
    static bool TryParseEffect(const Engine::String& text, DialogueEffectType& effect);
};

} // namespace DM
