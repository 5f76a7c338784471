// The CSV data tables: the bytes of one input are the text of a table's CSV
// source (decoded as a content file is), read by the step table and by the
// string table, then looked up as the game looks them up.
//
// Holds for every input:
// - the step table never throws: a bad line is a logged error, and it keeps
//   at most one row per line;
// - the string table fails only as it says: FormatException for a text
//   without a header line, IndexOutOfRangeException for a cell it lacks,
//   FormatException or OverflowException for a cell that is not an integer.
//
// Reader files (scripts/fuzz reports their coverage): game/data/CSVDataTable.cpp game/data/LinearTable.cpp engine/assets/TextAsset.cpp
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Exceptions.h"
#include "engine/text/OverflowException.h"
#include "game/data/CSVDataTable.h"
#include "game/data/LinearTable.h"
#include "support/FuzzSupport.h"

namespace {

using Engine::String;

// Lookups per table stay bounded, so a large input costs linear time.
constexpr std::size_t kMaxCells = 24;

std::size_t LineCount(const String& text) {
    Engine::TextLineReader reader(text);
    std::size_t lines = 0;
    while (!reader.ReadLine().IsNull()) ++lines;
    return lines;
}

void ReadStepTable(const std::shared_ptr<Engine::TextAsset>& source, std::size_t lines) {
    auto table = Engine::ScriptableObject::CreateInstance<DM::LinearTable>();
    table->name("Fuzz");
    table->csvSource = source;
    for (int32_t x : {INT32_MIN, -1, 0, 1, 7, 100, 1000000, INT32_MAX}) table->GetValue(x);
    Fuzz::Check(table->table != nullptr, "the step table is built by its first lookup");
    Fuzz::Check(table->table->size() + 1 <= std::max<std::size_t>(lines, 1), "the step table keeps at most one row per line");
    table->InitTable();
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(table));
}

void ReadStringTable(const std::shared_ptr<Engine::TextAsset>& source) {
    auto table = Engine::ScriptableObject::CreateInstance<DM::CSVDataTable>();
    table->name("Fuzz");
    table->csvSource = source;
    try {
        table->InitTable();
    } catch (const Engine::FormatException&) {
        Fuzz::Check(String::IsNullOrEmpty(source->text()), "only a text without a header line is refused");
        Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(table));
        return;
    }
    const auto columns = *table->columnNames;
    const auto rows = table->rows->size();
    for (std::size_t r = 0; r < std::min(rows, kMaxCells); ++r) {
        for (std::size_t c = 0; c < std::min(columns.size(), kMaxCells); ++c) {
            const auto row = static_cast<int32_t>(r);
            try {
                table->GetStringEntry(row, columns[c]);
                table->GetIntegerEntry(row, columns[c]);
            } catch (const Engine::IndexOutOfRangeException&) {
            } catch (const Engine::OverflowException&) {
            } catch (const Engine::FormatException&) {
            }
        }
        const auto& cells = (*table->rows)[r];
        for (int reach = 0; reach < 3; ++reach) {
            const String first = cells.empty() ? String("") : cells[0];
            const String second = reach >= 1 && cells.size() > 1 ? cells[1] : String();
            const String third = reach >= 2 && cells.size() > 2 ? cells[2] : String();
            try {
                const int32_t found = table->FindRow(first, second, third);
                Fuzz::Check(found >= 0 && found <= static_cast<int32_t>(r), "FindRow finds a row at or before the one it was given");
            } catch (const Engine::IndexOutOfRangeException&) {
            }
        }
    }
    for (int32_t row : {-1, static_cast<int32_t>(rows), INT32_MAX}) {
        try {
            table->GetStringEntry(row, columns.empty() ? String("") : columns[0]);
            Fuzz::Broken("a row outside the table is refused");
        } catch (const Engine::IndexOutOfRangeException&) {
        }
    }
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(table));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const String text = Fuzz::Text(data, size);
    auto source = std::make_shared<Engine::TextAsset>(text);
    ReadStepTable(source, LineCount(text));
    ReadStringTable(source);
    Engine::Object::DestroyImmediate(Engine::Ref<Engine::Object>(source));
    return 0;
}
