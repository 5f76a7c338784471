#pragma once
// AssetGroup: the lists the asset manager files loaded assets under. A scene
// unloads its group when it is left; the global group is never unloaded.
#include <cstdint>

#include "engine/core/String.h"

namespace DM {

enum class AssetGroup : int32_t {
    None = 0,  // never valid for a load
    Global = 1,
    Battle = 2,
    HomeBase = 3,
    RegionMap = 4,
    Scoring = 5,
    Dialogue = 6,
};

// The member's name, or the number for a value without one.
Engine::String ToString(AssetGroup group);

} // namespace DM
