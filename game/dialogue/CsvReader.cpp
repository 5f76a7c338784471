/*
 * Parses the text with one index that moves from the header into the data. The header gives the
 * column names; a character loop then gathers text in field, and endField files it under the next
 * name and closes the row once all names have a cell. The row still open at the end is completed
 * after the loop.
 */
#include "game/dialogue/CsvReader.h"

#include <string>
#include <string_view>

#include "engine/core/Exceptions.h"
#include "engine/text/Format.h"

namespace DM {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::string_view trim = CsvReader::TrimChars;
    const auto first = text.find_first_not_of(trim);
    // Only trim characters were found, so there is no first position to cut from.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(trim);
    return text.substr(first, last - first + 1);
}

} // namespace

std::vector<CsvRow> CsvReader::Read(const Engine::String& text) {
    if (text.IsNull()) throw Engine::ArgumentNullException("The conversation table text is null.");
    const std::string_view all = text.view();
    if (all.empty()) throw Engine::FormatException("The conversation table is empty: it has no header line.");

    // The header: up to the first "\n", "\r" or "\r\n", split at every comma as it stands.
    std::size_t headerEnd = all.find_first_of("\r\n");
    if (headerEnd == std::string_view::npos) headerEnd = all.size();
    std::vector<Engine::String> names;
    for (std::size_t start = 0;;) {
        const std::size_t comma = all.find(',', start);
        // A comma past headerEnd belongs to the data. In "a,b\nc,d" the header ends at 3 and the
        // commas are at 1 and 5, so the names are a and b. At least one name is added, which keeps
        // names[column] valid.
        if (comma == std::string_view::npos || comma > headerEnd) {
            names.emplace_back(all.substr(start, headerEnd - start));
            break;
        }
        names.emplace_back(all.substr(start, comma - start));
        start = comma + 1;
    }
    std::size_t at = headerEnd;
    if (at < all.size()) {
        const bool carriageReturn = all[at] == '\r';
        ++at;
        // "\r\n" is one break: a "\n" left over would end an empty first field and shift the cells
        // by one.
        if (carriageReturn && at < all.size() && all[at] == '\n') ++at;
    }

    std::vector<CsvRow> rows;
    std::string field;
    bool inQuotes = false;
    int32_t quoteRow = 0;
    std::size_t column = 0;
    CsvRow row(1);

    auto endField = [&] {
        row.AddColumn(names[column], Engine::String(Trimmed(field)));
        field.clear();
        // With two names, "a\nb,c,d" gives the rows (a, b) and (c, d), as a line break ends a
        // field just like a comma.
        if (++column == names.size()) {
            const int32_t next = row.lineNumber() + 1;
            rows.push_back(std::move(row));
            // The moved-from row is replaced before its next use; its number was read before the
            // move.
            row = CsvRow(next);
            column = 0;
        }
    };

    for (; at < all.size(); ++at) {
        const char c = all[at];
        if (inQuotes) {
            if (c == '"') inQuotes = false;
            else field.push_back(c);
            continue;
        }
        switch (c) {
        case '"':
            inQuotes = true;
            quoteRow = row.lineNumber();
            break;
        case '\r': break;
        case ',':
        case '\n': endField(); break;
        default: field.push_back(c); break;
        }
    }
    if (inQuotes) {
        throw Engine::FormatException(Engine::Format(
            "The conversation table ends inside quotes: the quote opened in row {0} is never closed.", quoteRow));
    }

    // Finish the row being read: this field gets its text, later ones stay empty.
    row.AddColumn(names[column], Engine::String(Trimmed(field)));
    // With the names a, b and c, the data "x," ends here as x and two empty cells. A text with
    // only a header yields one row of empty cells.
    for (std::size_t c = column + 1; c < names.size(); ++c) row.AddColumn(names[c], Engine::String(""));
    rows.push_back(std::move(row));
    return rows;
}

} // namespace DM
