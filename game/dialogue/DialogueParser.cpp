/*
 * Converts table text into a dictionary of conversations in two passes. The first groups the rows
 * by id and remembers the order in which the ids appear; the second turns each group into lines
 * through ParseLine. The cells for side, action and effect go through one shared template that
 * accepts a member name or a number. The result is built locally, so an exception from any row
 * discards all of it and the caller gets no partial table.
 */
#include "game/dialogue/DialogueParser.h"

#include <charconv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"
#include "game/dialogue/CsvReader.h"

namespace DM {

using Engine::String;

namespace {

// Pairs an enum value with its spelling, as C++ offers no names at run time. The same tables serve
// parsing and the lists in error messages.
template <class E>
struct Member {
    std::string_view name;
    E value;
};

constexpr Member<DialogueSideOfScreen> kSides[] = {
    {"None", DialogueSideOfScreen::None},
    {"Left", DialogueSideOfScreen::Left},
    {"Right", DialogueSideOfScreen::Right},
};

constexpr Member<DialogueLineType> kLineTypes[] = {
    {"SpeakLine", DialogueLineType::SpeakLine},
    {"ChangeExpression", DialogueLineType::ChangeExpression},
    {"JoinConversation", DialogueLineType::JoinConversation},
    {"LeaveConversation", DialogueLineType::LeaveConversation},
    {"Narrate", DialogueLineType::Narrate},
    {"Pause", DialogueLineType::Pause},
    {"ShowImage", DialogueLineType::ShowImage},
    {"HideImage", DialogueLineType::HideImage},
};

constexpr Member<DialogueEffectType> kEffects[] = {
    {"None", DialogueEffectType::None},
    {"Shake", DialogueEffectType::Shake},
    {"Flash", DialogueEffectType::Flash},
};

// A member name as it stands, or an optionally signed decimal that fits 32 bits.
template <class E, std::size_t N>
bool TryParseMember(const String& text, const Member<E> (&members)[N], E& out) {
    // On every failing path out keeps its former value.
    if (text.IsNull()) return false;
    const std::string_view s = text.view();
    for (const Member<E>& m : members) {
        if (m.name == s) {
            out = m.value;
            return true;
        }
    }
    // from_chars accepts a leading minus but no plus, so the plus is cut off by hand. The test
    // below then refuses a lone "+" and a mixed "+-5".
    const bool plus = !s.empty() && s.front() == '+';
    const std::string_view digits = plus ? s.substr(1) : s;
    if (digits.empty() || (plus && digits.front() == '-')) return false;
    int32_t number = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, error] = std::from_chars(digits.data(), end, number);
    // Refuses "3000000000" as out of range and "12a" because parsing stops before the end.
    if (error != std::errc() || ptr != end) return false;
    // The number is not compared with the members: "7" is accepted as value 7 even where no member
    // has it, so users of the enum must cope with such values.
    out = static_cast<E>(number);
    return true;
}

// For kSides this gives "None, Left, Right".
template <class E, std::size_t N>
std::string MemberList(const Member<E> (&members)[N]) {
    std::string out;
    for (const Member<E>& m : members) {
        if (!out.empty()) out += ", ";
        out += m.name;
    }
    return out;
}

// One pass: erasing each filler in place costs time in the square of the cell.
String WithoutFiller(const String& cell) {
    const std::string_view filler = DialogueParser::FillerText;
    const std::string_view text = cell.view();
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        // An empty filler would match everywhere and advance by nothing, so without the first test
        // the loop would not end.
        if (!filler.empty() && text.compare(at, filler.size(), filler) == 0) {
            at += filler.size();
        } else {
            out.push_back(text[at++]);
        }
    }
    return String(std::move(out));
}

DialogueLineData ParseLine(const CsvRow& row) {
    DialogueLineData line;
    line.actor = row.GetColumn(DialogueParser::ActorColumn);
    line.expression = row.GetColumn(DialogueParser::ExpressionColumn);
    line.text = row.GetColumn(DialogueParser::TextColumn);

    const String side = row.GetColumn(DialogueParser::SideColumn);
    // Tested before parsing, which refuses empty text. Side is not stripped of filler, so "Left "
    // with a trailing space ends in the exception.
    if (side.empty()) {
        line.side = static_cast<DialogueSideOfScreen>(0);
    } else if (!DialogueParser::TryParseSide(side, line.side)) {
        throw Engine::FormatException(Engine::Format(
            "Conversation table row {0}: the side \"{1}\" is not a side of the screen ({2} or a number).",
            row.lineNumber(), side, MemberList(kSides)));
    }

    const String action = WithoutFiller(row.GetColumn(DialogueParser::ActionColumn));
    // There is no default here: an empty action, or one made of spaces, matches no member and
    // throws.
    if (!DialogueParser::TryParseLineType(action, line.type)) {
        throw Engine::FormatException(Engine::Format(
            "Conversation table row {0}: the action \"{1}\" is not a line type ({2} or a number).", row.lineNumber(),
            action, MemberList(kLineTypes)));
    }

    const String effect = WithoutFiller(row.GetColumn(DialogueParser::EffectColumn));
    // The filler is already gone, so a cell holding just spaces also counts as no effect.
    if (effect.empty()) {
        line.effect = static_cast<DialogueEffectType>(0);
    } else if (!DialogueParser::TryParseEffect(effect, line.effect)) {
        throw Engine::FormatException(Engine::Format(
            "Conversation table row {0}: the effect \"{1}\" is not an effect ({2} or a number).", row.lineNumber(),
            effect, MemberList(kEffects)));
    }
    return line;
}

} // namespace

bool DialogueParser::TryParseSide(const String& text, DialogueSideOfScreen& side) {
    return TryParseMember(text, kSides, side);
}

bool DialogueParser::TryParseLineType(const String& text, DialogueLineType& type) {
    return TryParseMember(text, kLineTypes, type);
}

bool DialogueParser::TryParseEffect(const String& text, DialogueEffectType& effect) {
    return TryParseMember(text, kEffects, effect);
}

DialogueParser::Conversations DialogueParser::ParseDialogueDataFromCSV(const String& csv) {
    const std::vector<CsvRow> rows = CsvReader::Read(csv);

    // Ids in order of first appearance, each with its rows in table order.
    std::vector<String> ids;
    // The groups point into rows, which must stay unchanged until the lines are built. Sharing
    // each vector by pointer lets group append to the one stored in the dictionary.
    Engine::Dictionary<String, std::shared_ptr<std::vector<const CsvRow*>>> rowsById;
    for (const CsvRow& row : rows) {
        const String id = row.GetColumn(IdColumn);
        // Such a row is dropped before ParseLine, so a bad action in it raises nothing.
        if (id.empty()) continue;
        std::shared_ptr<std::vector<const CsvRow*>> group;
        if (!rowsById.TryGetValue(id, group)) {
            group = std::make_shared<std::vector<const CsvRow*>>();
            rowsById.Add(id, group);
            ids.push_back(id);
        }
        group->push_back(&row);
    }

    Conversations result;
    for (const String& id : ids) {
        auto lines = std::make_shared<std::vector<DialogueLineData>>();
        // Rows are parsed conversation by conversation, which decides the error reported first. If
        // rows 1 and 3 belong to one id, row 2 to another, and rows 2 and 3 are both bad, row 3 is
        // the one named.
        for (const CsvRow* row : *rowsById.Get(id)) lines->push_back(ParseLine(*row));
        auto data = std::make_shared<DialogueData>();
        data->lines = std::move(lines);
        result.Add(id, std::move(data));
    }
    return result;
}

} // namespace DM
