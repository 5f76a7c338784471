#pragma once
// AbilityVariable and AbilityCounter: the named numbers an ability's effects
// read. Both live on the loaded ability asset: a frozen value and a counter's
// value are shared by every user of the asset and reset when it loads anew.
#include <cstdint>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace DM {

class AbilityData;

// What a variable means to the battle code; only Steps carries behaviour here.
enum class VariableType : int32_t {
    Generic = 0,
    Steps = 1,   // the number of steps a shot travels
    Damage = 2,
};

class AbilityVariable {
    ENGINE_TYPE(AbilityVariable, void)
public:
    Engine::String id;
    int32_t baseValue = 0;
    // -1: the base value serves also when upgraded.
    int32_t upgradedBaseValue = -1;
    VariableType type = VariableType::Generic;

    // Not serialized: absent until Freeze.
    const std::optional<int32_t>& frozenValue() const noexcept { return frozenValue_; }

    int32_t GetBaseValue(bool upgraded) const;

    // Fixes the variable's current calculated value (callback or base value)
    // as the value that variable references read from now on.
    void Freeze(const Engine::Ref<AbilityData>& ability, bool upgraded);
    void Unfreeze() { frozenValue_.reset(); }

private:
    std::optional<int32_t> frozenValue_;
};

class AbilityCounter {
    ENGINE_TYPE(AbilityCounter, void)
public:
    Engine::String id;
    int32_t startValue = 0;

    // Not serialized: 0 until Reset.
    int32_t value() const noexcept { return value_; }
    void value(int32_t v) noexcept { value_ = v; }

    void Reset() { value_ = startValue; }

private:
    int32_t value_ = 0;
};

} // namespace DM
