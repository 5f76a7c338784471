#pragma once
// PlayerStatModifier: one bonus attached to a player stat, shared by reference
// between the stat and whoever attached it. An attacher may change `addend`
// in place; the stat sees it at its next calculation (nothing is raised).
#include <cstdint>
#include <optional>

namespace DM {

class PlayerStatModifier {
public:
    // A flat bonus.
    explicit PlayerStatModifier(int32_t addend_) : addend(addend_) {}
    // A fraction of the added-up value (0.5 is +50%).
    explicit PlayerStatModifier(float multiplier_) : multiplier(multiplier_) {}

    std::optional<int32_t> addend;
    std::optional<float> multiplier;
};

} // namespace DM
