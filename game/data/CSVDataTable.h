#pragma once
// CSVDataTable: a string table read from CSV text whose first line names the
// columns. Cells are split at every comma, untrimmed; quotes mean nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace DM {

class CSVDataTable : public Engine::ScriptableObject {
    ENGINE_TYPE(CSVDataTable, ScriptableObject)
public:
    Engine::Ref<Engine::TextAsset> csvSource;
    // Built on first use; null until then.
    std::shared_ptr<std::vector<Engine::String>> columnNames;
    std::shared_ptr<std::vector<std::vector<Engine::String>>> rows;

    // The cell of data row `row` (0: the line after the header) in the first
    // column named exactly `column`. IndexOutOfRangeException for a row
    // outside the table, an unknown column or a row too short for it.
    Engine::String GetStringEntry(int32_t row, const Engine::String& column);
    // The same cell read with the strict integer parse (FormatException,
    // OverflowException); white space around the digits is allowed.
    int32_t GetIntegerEntry(int32_t row, const Engine::String& column);
    // The first data row whose cell 0 equals `first` and, where given (not
    // null), cell 1 `second` and cell 2 `third`; -1 when none matches. A row
    // lacking a cell the test reaches is an IndexOutOfRangeException.
    int32_t FindRow(const Engine::String& first, const Engine::String& second, const Engine::String& third);
    // (Re)builds the columns and rows. NullReferenceException without a
    // source; FormatException for a source without a header line.
    void InitTable();

private:
    void EnsureTable();
};

} // namespace DM
