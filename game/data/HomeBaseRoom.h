#pragma once
// HomeBaseRoom: the rooms of the home base; 0 is no room.
#include <cstdint>

namespace DM {

enum class HomeBaseRoom : int32_t {
    None = 0,
    Hearth = 1,
    Kitchen = 2,
    Workshop = 3,
    Cellar = 4,
};

} // namespace DM
