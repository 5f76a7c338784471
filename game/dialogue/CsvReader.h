#pragma once
// CsvReader: reads a conversation table into rows of cells keyed by the
// header's column names. Not the usual comma-separated format:
// - the header (the first line) is split at every comma, with no quote
//   handling and no trimming;
// - a row is a run of as many fields as the header has names, whatever the
//   line breaks (a short line continues on the next; fields after a complete
//   row begin the next row);
// - a double quote toggles quoting and is never kept (a doubled quote inside
//   quotes adds nothing); inside quotes commas and line breaks are kept;
// - a carriage return is dropped outside quotes only;
// - each cell is trimmed of double quotes and spaces (nothing else);
// - at the end the row being read is finished with empty cells, so a final
//   line break yields a row of empty cells.
// An empty text (no header) and a text that ends inside quotes are
// FormatExceptions.
#include <vector>

#include "engine/core/String.h"
#include "game/dialogue/CsvRow.h"

namespace DM {

class CsvReader {
public:
    // The characters trimmed from both ends of every cell.
    static constexpr const char* TrimChars = "\" ";

    static std::vector<CsvRow> Read(const Engine::String& text);
};

} // namespace DM
