#pragma once
// One row of a conversation table: its cells by column name, and its ordinal
// among the data rows (1 for the first row after the header; it counts rows,
// not text lines).
#include <cstdint>

#include "engine/core/Dictionary.h"
#include "engine/core/String.h"

namespace DM {

class CsvRow {
public:
    explicit CsvRow(int32_t lineNumber);

    int32_t lineNumber() const noexcept { return lineNumber_; }

    // A name already present is an ArgumentException.
    void AddColumn(const Engine::String& name, const Engine::String& value);
    // The cell under name; ArgumentException naming it when the row has none.
    Engine::String GetColumn(const Engine::String& name) const;
    bool TryGetColumn(const Engine::String& name, Engine::String& value) const;

private:
    Engine::Dictionary<Engine::String, Engine::String> columns_;
    int32_t lineNumber_;
};

} // namespace DM
