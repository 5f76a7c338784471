/*
 * Stores cells in a dictionary by column name. GetColumn is built on TryGetColumn and turns a miss
 * into an exception.
 */
#include "game/dialogue/CsvRow.h"

#include "engine/core/Exceptions.h"

namespace DM {

CsvRow::CsvRow(int32_t lineNumber) : lineNumber_(lineNumber) {}

void CsvRow::AddColumn(const Engine::String& name, const Engine::String& value) {
    if (name.IsNull()) throw Engine::ArgumentNullException("A table column needs a name.");
    // The first value is kept, and a name repeated in the header is reported here while a row is
    // being filled, not when the header is split.
    if (!columns_.TryAdd(name, value)) {
        throw Engine::ArgumentException("The table header names the column \"" + name +
                                        "\" twice; an item with the same key has already been added.");
    }
}

Engine::String CsvRow::GetColumn(const Engine::String& name) const {
    Engine::String value;
    if (!TryGetColumn(name, value)) {
        throw Engine::ArgumentException("The table has no column \"" + name + "\"; add it to the header row.");
    }
    return value;
}

bool CsvRow::TryGetColumn(const Engine::String& name, Engine::String& value) const {
    // A null name counts as a miss and does not reach the dictionary.
    if (name.IsNull()) return false;
    return columns_.TryGetValue(name, value);
}

} // namespace DM
