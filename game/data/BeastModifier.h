#pragma once
// BeastModifier: a beast's strength or weakness: which of the two it is and
// the condition it concerns.
#include <cstdint>

#include "engine/core/TypeInfo.h"
#include "game/data/BeastConditionType.h"

namespace DM {

class BeastModifier {
    ENGINE_TYPE(BeastModifier, void)
public:
    enum class Type : int32_t {
        None = 0,
        Strength = 1,
        Weakness = 2,
    };

    Type type = Type::None;
    BeastConditionType condition = BeastConditionType::Anger;
};

} // namespace DM
