#pragma once
// TooltipVariables: the arguments of a status tooltip.
#include <cstdint>

namespace DM {

class TooltipVariables {
public:
    int32_t value = 0;
};

} // namespace DM
