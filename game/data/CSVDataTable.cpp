/*
 * Parses a CSV asset into rows of strings on the first lookup and answers later ones from that
 * result. Lookups call EnsureTable before touching the columns or rows, and InitTable can be
 * called directly to read the source again.
 */
#include "game/data/CSVDataTable.h"

#include "engine/core/Exceptions.h"
#include "engine/text/Parse.h"
#include "engine/text/Text.h"

namespace DM {

ENGINE_DEFINE_TYPE(CSVDataTable, "DM") { type.Field("csvSource", &CSVDataTable::csvSource); }

namespace {
// The negative test comes first, since the cast would turn -1 into a huge index.
const Engine::String& Cell(const std::vector<Engine::String>& row, int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= row.size()) throw Engine::IndexOutOfRangeException();
    return row[static_cast<std::size_t>(index)];
}
} // namespace

void CSVDataTable::InitTable() {
    if (csvSource == nullptr) {
        throw Engine::NullReferenceException("The data table '" + name() + "' has no CSV source.");
    }
    Engine::TextLineReader reader(csvSource->text());
    const Engine::String header = reader.ReadLine();
    if (header.IsNull()) throw Engine::FormatException("The data table '" + name() + "' has no header line.");
    auto names = std::make_shared<std::vector<Engine::String>>(Engine::Split(header, u','));
    auto read = std::make_shared<std::vector<std::vector<Engine::String>>>();
    // A null line ends the loop; an empty one would still be added and count as a row.
    for (Engine::String line = reader.ReadLine(); !line.IsNull(); line = reader.ReadLine()) {
        read->push_back(Engine::Split(line, u','));
    }
    // Stored only after the whole source is read, so an exception before this point leaves an
    // earlier table in place.
    columnNames = std::move(names);
    rows = std::move(read);
}

void CSVDataTable::EnsureTable() {
    if (!rows) InitTable();
}

Engine::String CSVDataTable::GetStringEntry(int32_t row, const Engine::String& column) {
    EnsureTable();
    // Stays -1 for an unknown column, which Cell then rejects.
    int32_t position = -1;
    for (std::size_t i = 0; i < columnNames->size(); ++i) {
        if ((*columnNames)[i] == column) {
            position = static_cast<int32_t>(i);
            break;
        }
    }
    if (row < 0 || static_cast<std::size_t>(row) >= rows->size()) throw Engine::IndexOutOfRangeException();
    return Cell((*rows)[static_cast<std::size_t>(row)], position);
}

int32_t CSVDataTable::GetIntegerEntry(int32_t row, const Engine::String& column) {
    return Engine::Int32::Parse(GetStringEntry(row, column));
}

int32_t CSVDataTable::FindRow(const Engine::String& first, const Engine::String& second, const Engine::String& third) {
    EnsureTable();
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const std::vector<Engine::String>& row = (*rows)[i];
        // Cells are tested left to right, so a row that fails here may be short without causing an
        // exception. With `second` null and `third` given, cell 1 is skipped and cell 2 still
        // tested.
        if (Cell(row, 0) != first) continue;
        if (!second.IsNull() && Cell(row, 1) != second) continue;
        if (!third.IsNull() && Cell(row, 2) != third) continue;
        return static_cast<int32_t>(i);
    }
    return -1;
}

} // namespace DM
