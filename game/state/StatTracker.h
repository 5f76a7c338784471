#pragma once
// StatTracker<T>: a table of statistics keyed by an enumeration T, listed in
// registration order. Its records are shared with the hand-over arrays made
// from allStats, so later changes show on both sides.
#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Dictionary.h"
#include "engine/text/Number.h"
#include "game/data/ScoringStatData.h"
#include "game/data/StatData.h"

namespace DM {

namespace Detail {
// The key's name where its enumeration has a ToString, else its number.
template <class T>
Engine::String StatKeyText(T id) {
    if constexpr (requires { { ToString(id) } -> std::convertible_to<Engine::String>; }) {
        return ToString(id);
    } else {
        return Engine::ToString(static_cast<int64_t>(id));
    }
}
} // namespace Detail

template <class T>
class StatTracker {
public:
    using Table = Engine::Dictionary<T, std::shared_ptr<StatData>>;

    StatTracker() = default;

    Table stats;

    // Adds a record of value 0 whose id is the key's integer value. A key
    // registered twice is an ArgumentException, as the table's Add is.
    void RegisterStat(T id, Engine::Ref<ScoringStatData> stat) {
        stats.Add(id, std::make_shared<StatData>(static_cast<int32_t>(id), std::move(stat), 0));
    }

    // Adds `delta` to the record; an unregistered key is logged as an error
    // naming it, and nothing changes.
    void ModifyStat(T id, int32_t delta) {
        std::shared_ptr<StatData> stat = GetStat(id);
        if (!stat) {
            Engine::Debug::LogError("No statistic is registered under " + Detail::StatKeyText(id) + ".");
            return;
        }
        stat->value += delta;
    }

    // The record under `id`, or null.
    std::shared_ptr<StatData> GetStat(T id) const { return stats.GetValueOrDefault(id, nullptr); }

    // The records in registration order, a live view of the table.
    typename Table::template View<false> allStats() const { return stats.Values(); }
};

} // namespace DM
