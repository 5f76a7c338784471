#pragma once
// Variable: a number shown with its change against a base value (ability
// texts): above the base in the visual settings' positive colour, below it in
// the negative colour, equal as the plain number.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

struct Variable {
    int32_t value = 0;
    int32_t baseValue = 0;

    constexpr Variable() = default;
    // Value and base both set to the number.
    constexpr Variable(int32_t number) : value(number), baseValue(number) {}
    constexpr Variable(int32_t value_, int32_t baseValue_) : value(value_), baseValue(baseValue_) {}

    constexpr operator int32_t() const { return value; }

    // The number, wrapped in colour markup when it differs from the base. A
    // differing value needs the visual settings (NullReferenceException
    // when they cannot be loaded).
    Engine::String GetDisplayString() const;
};

} // namespace DM
