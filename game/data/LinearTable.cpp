/*
 * Turns CSV text into integer rows on the first lookup, then answers each lookup by walking them.
 * Later lookups reuse the rows until InitTable is called again.
 */
#include "game/data/LinearTable.h"

#include "engine/core/Debug.h"
#include "engine/text/Format.h"
#include "engine/text/Parse.h"
#include "engine/text/Text.h"

namespace DM {

ENGINE_DEFINE_TYPE(LinearTable, "DM") { type.Field("csvSource", &LinearTable::csvSource); }

void LinearTable::InitTable() {
    // Set before any early return, so a missing source leaves an empty table rather than null, and
    // GetValue then gives 0 without rebuilding each time.
    table = std::make_shared<std::vector<Row>>();
    if (csvSource == nullptr) return;
    Engine::TextLineReader reader(csvSource->text());
    reader.ReadLine();  // the header
    for (Engine::String line = reader.ReadLine(); !line.IsNull(); line = reader.ReadLine()) {
        const std::vector<Engine::String> cells = Engine::Split(line, u',');
        if (cells.size() != 2) {
            Engine::Debug::LogError("The linear table '" + name() + "' needs exactly two cells per line; reading stopped at '" +
                                        line + "'.",
                                    this);
            // Rows read before the bad line stay in the table.
            return;
        }
        int32_t values[2] = {0, 0};
        for (int32_t column = 0; column < 2; ++column) {
            if (!Engine::Int32::TryParse(cells[static_cast<std::size_t>(column)], values[column])) {
                Engine::Debug::LogError(
                    Engine::Format("The linear table '{0}' could not read column {1} of the line '{2}'.", name(), column, line),
                    this);
                // Leaves only the column loop, so the row is still added: "7,x" becomes 7 and 0.
                break;
            }
        }
        table->push_back(Row{values[0], values[1]});
    }
}

int32_t LinearTable::GetValue(int32_t x) {
    if (!table) InitTable();
    // A copy of the handle: a rebuild during the walk cannot free the rows under it.
    const std::shared_ptr<std::vector<Row>> rows = table;
    int32_t result = 0;
    for (const Row& row : *rows) {
        // Relies on colA ascending. With rows 1,2 and 5,3, x = 4 gives 2, x = 5 gives 3 and x = 0
        // gives 0.
        if (row.colA > x) break;
        result = row.colB;
    }
    return result;
}

} // namespace DM
