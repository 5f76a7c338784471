// The conversation tables: the bytes of one input are the text of a table's
// CSV source (decoded as a content file is), read into rows by the table
// reader and into conversations by the dialogue parser, as the game reads the
// text asset of a shipped table.
//
// Holds for every input:
// - the row reader fails only as it says: FormatException for a text without
//   a header line or one that ends inside quotes, ArgumentException naming the
//   column for a header that names a column twice;
// - a text that reads gives numbered rows, each with a cell under every
//   header name; no cell keeps a double quote or a space at either end; the
//   rows written back with every cell quoted read back as the same rows;
// - the parser fails only with the reader's errors, an ArgumentException
//   naming a missing column, or a FormatException naming the row and the cell
//   of a side, action or effect it cannot read;
// - parsed conversations hold every row with an id, by id in order of first
//   appearance; written back as a table they parse to the same conversations,
//   and that table writes back to the same text.
//
// Reader files (scripts/fuzz reports their coverage): game/dialogue/CsvReader.cpp game/dialogue/CsvRow.cpp game/dialogue/DialogueParser.cpp
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Exceptions.h"
#include "game/dialogue/CsvReader.h"
#include "game/dialogue/CsvRow.h"
#include "game/dialogue/DialogueParser.h"
#include "support/FuzzSupport.h"

namespace {

using DM::CsvReader;
using DM::CsvRow;
using DM::DialogueParser;
using Engine::String;

// The header as the reader splits it: the first line, at every comma.
std::vector<std::string> HeaderNames(std::string_view text) {
    const std::string_view header = text.substr(0, text.find_first_of("\r\n"));
    std::vector<std::string> names;
    for (std::size_t start = 0;;) {
        const std::size_t comma = header.find(',', start);
        names.emplace_back(header.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return names;
        start = comma + 1;
    }
}

bool HasDuplicate(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (!seen.insert(name).second) return true;
    }
    return false;
}

// Whether the quotes after the header line leave one open.
bool EndsInsideQuotes(std::string_view text) {
    const std::size_t headerEnd = text.find_first_of("\r\n");
    if (headerEnd == std::string_view::npos) return false;
    std::size_t quotes = 0;
    for (std::size_t i = headerEnd; i < text.size(); ++i) quotes += text[i] == '"' ? 1 : 0;
    return quotes % 2 == 1;
}

// `type` exactly: a derived exception (ArgumentNullException) is another finding.
template <class E>
bool Is(const std::exception& e) {
    return typeid(e) == typeid(E);
}

// The rows with every cell quoted, in header order: a text the reader must
// read back as the same rows (cells never hold a quote).
std::string WriteRows(const std::vector<std::string>& names, const std::vector<CsvRow>& rows) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? "," : "") + names[i];
    for (const CsvRow& row : rows) {
        out += '\n';
        for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ",\"" : "\"") + row.GetColumn(String(names[i])).str() + '"';
    }
    return out;
}

void CheckRows(std::string_view text, const std::vector<std::string>& names, const std::vector<CsvRow>& rows) {
    Fuzz::Check(!rows.empty(), "a table that reads has a row");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        Fuzz::Check(rows[r].lineNumber() == static_cast<int32_t>(r + 1), "rows are numbered from 1 in order");
        for (const std::string& name : names) {
            String cell;
            Fuzz::Check(rows[r].TryGetColumn(String(name), cell), "every row has a cell under every header name", name);
            Fuzz::Check(!cell.IsNull(), "a cell is never null");
            const std::string_view v = cell.view();
            Fuzz::Check(v.find('"') == std::string_view::npos, "no cell keeps a double quote", v);
            Fuzz::Check(v.empty() || (v.front() != ' ' && v.back() != ' '), "cells are trimmed of spaces", v);
        }
    }
    // Each row past the first ends a field at a comma or line break at least.
    std::size_t separators = 0;
    for (char c : text) separators += (c == ',' || c == '\n') ? 1 : 0;
    Fuzz::Check(rows.size() <= separators / names.size() + 1, "a row takes as many fields as the header names");

    const std::string written = WriteRows(names, rows);
    std::vector<CsvRow> again;
    try {
        again = CsvReader::Read(String(written));
    } catch (const std::exception& e) {
        Fuzz::Broken("rows written back with quoted cells read back", Engine::DescribeException(e).str());
    }
    Fuzz::Check(again.size() == rows.size(), "rows written back read back as many rows", written);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (const std::string& name : names) {
            const String key(name);
            Fuzz::Check(again[r].GetColumn(key) == rows[r].GetColumn(key), "rows written back read back the same cells",
                        name + ": " + rows[r].GetColumn(key).str() + " / " + again[r].GetColumn(key).str());
        }
    }
}

void ReadRows(const String& text) {
    const std::string_view all = text.view();
    const std::vector<std::string> names = HeaderNames(all);
    std::vector<CsvRow> rows;
    try {
        rows = CsvReader::Read(text);
    } catch (const Engine::FormatException& e) {
        Fuzz::Check(Is<Engine::FormatException>(e), "the reader's format errors are FormatExceptions", e.what());
        Fuzz::Check(all.empty() || EndsInsideQuotes(all), "only an empty text or an open quote is a format error",
                    e.what());
        return;
    } catch (const Engine::ArgumentException& e) {
        Fuzz::Check(Is<Engine::ArgumentException>(e), "a doubled header name is an ArgumentException", e.what());
        Fuzz::Check(HasDuplicate(names), "only a doubled header name is an argument error", e.what());
        return;
    }
    Fuzz::Check(!all.empty() && !EndsInsideQuotes(all) && !HasDuplicate(names),
                "an empty text, an open quote or a doubled header name is refused");
    CheckRows(all, names, rows);
}

// --- conversations

template <class E, std::size_t N>
std::string MemberOrNumber(E value, const char* const (&names)[N], int32_t first) {
    const int32_t n = static_cast<int32_t>(value);
    if (n >= first && n < first + static_cast<int32_t>(N)) return names[n - first];
    return std::to_string(n);
}

constexpr const char* kSideNames[] = {"None", "Left", "Right"};
constexpr const char* kLineTypeNames[] = {"SpeakLine", "ChangeExpression", "JoinConversation", "LeaveConversation",
                                          "Narrate",   "Pause",            "ShowImage",        "HideImage"};
constexpr const char* kEffectNames[] = {"None", "Shake", "Flash"};

std::string Quoted(const String& cell) { return '"' + cell.str() + '"'; }

// The conversations as a table of the game's columns, every cell quoted;
// sides, actions and effects by member name where they have one.
std::string WriteConversations(const DialogueParser::Conversations& conversations) {
    std::string out = "ConversationId,Actor,Expression,Text,Side,Action,Effect";
    for (const auto& pair : conversations) {
        for (const DM::DialogueLineData& line : *pair.Value->lines) {
            out += '\n' + Quoted(pair.Key) + ',' + Quoted(line.actor) + ',' + Quoted(line.expression) + ',' +
                   Quoted(line.text) + ",\"" + MemberOrNumber(line.side, kSideNames, 0) + "\",\"" +
                   MemberOrNumber(line.type, kLineTypeNames, 1) + "\",\"" + MemberOrNumber(line.effect, kEffectNames, 0) +
                   '"';
        }
    }
    return out;
}

bool SameLine(const DM::DialogueLineData& a, const DM::DialogueLineData& b) {
    return a.type == b.type && a.actor == b.actor && a.expression == b.expression && a.side == b.side &&
           a.text == b.text && a.effect == b.effect;
}

void CheckSameConversations(const DialogueParser::Conversations& a, const DialogueParser::Conversations& b,
                            const std::string& table) {
    Fuzz::Check(a.Count() == b.Count(), "a written conversation table parses to as many conversations", table);
    auto other = b.begin();
    for (const auto& pair : a) {
        Fuzz::Check(pair.Key == other->Key, "a written conversation table keeps the conversation order", table);
        const auto& lines = *pair.Value->lines;
        const auto& otherLines = *other->Value->lines;
        Fuzz::Check(lines.size() == otherLines.size(), "a written conversation keeps its lines", table);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            Fuzz::Check(SameLine(lines[i], otherLines[i]), "a written conversation line parses to the same line", table);
        }
        ++other;
    }
}

// The rows with an id, for counting what the parser must keep.
std::size_t RowsWithId(const String& text, std::set<std::string>& ids) {
    std::size_t count = 0;
    for (const CsvRow& row : CsvReader::Read(text)) {
        const String id = row.GetColumn(String(DialogueParser::IdColumn));
        if (id.empty()) continue;
        ++count;
        ids.insert(id.str());
    }
    return count;
}

void ParseConversations(const String& text) {
    DialogueParser::Conversations conversations;
    try {
        conversations = DialogueParser::ParseDialogueDataFromCSV(text);
    } catch (const Engine::FormatException& e) {
        Fuzz::Check(Is<Engine::FormatException>(e), "the parser's format errors are FormatExceptions", e.what());
        std::string message = e.what();
        for (char& c : message) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The reader's own (no header, open quote) or a cell's, which names its row.
        Fuzz::Check(Fuzz::Mentions(message, "conversation table") &&
                        (Fuzz::Mentions(message, "row ") || Fuzz::Mentions(message, "header")),
                    "a format error names the table and the row", e.what());
        return;
    } catch (const Engine::ArgumentException& e) {
        Fuzz::Check(Is<Engine::ArgumentException>(e), "a missing or doubled column is an ArgumentException", e.what());
        Fuzz::Check(Fuzz::Mentions(e.what(), "column \""), "a column error names the column", e.what());
        return;
    }

    std::set<std::string> ids;
    const std::size_t lines = RowsWithId(text, ids);
    std::size_t parsed = 0;
    for (const auto& pair : conversations) {
        Fuzz::Check(!pair.Key.empty(), "a conversation has an id");
        Fuzz::Check(pair.Value && pair.Value->lines && !pair.Value->lines->empty(), "a conversation has its lines");
        parsed += pair.Value->lines->size();
    }
    Fuzz::Check(parsed == lines, "every row with an id is a line of its conversation");
    Fuzz::Check(static_cast<std::size_t>(conversations.Count()) == ids.size(), "one conversation per id");

    const std::string table = WriteConversations(conversations);
    DialogueParser::Conversations again;
    try {
        again = DialogueParser::ParseDialogueDataFromCSV(String(table));
    } catch (const std::exception& e) {
        Fuzz::Broken("parsed conversations written back as a table parse", Engine::DescribeException(e).str() + "\n" + table);
    }
    CheckSameConversations(conversations, again, table);
    Fuzz::Check(WriteConversations(again) == table, "a written conversation table writes back to the same text", table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const String text = Fuzz::Text(data, size);
    ReadRows(text);
    ParseConversations(text);
    return 0;
}
