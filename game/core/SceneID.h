#pragma once
// SceneID: the game's scenes. 0 is the boot scene (not a known scene).
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class SceneID : int32_t {
    None = 0,
    Loading = 1,
    RegionMap = 2,
    Battle = 3,
    Scoring = 4,
    HomeBase = 5,
    MainMenu = 6,
};

// The member's name, or the number for a value without one.
Engine::String ToString(SceneID scene);

} // namespace DM
