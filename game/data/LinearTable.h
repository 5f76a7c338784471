#pragma once
// LinearTable: a two-column step table of integers read from CSV text (a
// header line, then "a,b" lines). GetValue(x) gives the second number of the
// last row, walking in file order, whose first number is at most x.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Ref.h"

namespace DM {

class LinearTable : public Engine::ScriptableObject {
    ENGINE_TYPE(LinearTable, ScriptableObject)
public:
    struct Row {
        int32_t colA = 0;
        int32_t colB = 0;
        bool operator==(const Row&) const = default;
    };

    Engine::Ref<Engine::TextAsset> csvSource;
    // Built by InitTable on first use; null until then.
    std::shared_ptr<std::vector<Row>> table;

    // Walks the rows in file order from 0: stops at the first row whose colA
    // exceeds x, else takes its colB. Builds the table first when it is absent.
    int32_t GetValue(int32_t x);
    // (Re)builds the table. A line without exactly two cells is logged as an
    // error and ends the reading (so does a blank line); a cell that is not an
    // integer is logged naming its column and the line, counts as 0 with the
    // cells after it, and its row is kept.
    void InitTable();
};

} // namespace DM
