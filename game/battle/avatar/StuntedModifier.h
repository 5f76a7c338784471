#pragma once
// StuntedModifier: a tile modifier that stops regrowth around its part: the
// beast's regrowth search does not pass on from the tiles next to the part,
// and it vetoes the regrowth of neighbouring scales. Declared ahead with the
// type the beast's search tests for; the avatar side completes it.
#include "game/battle/avatar/TileModifier.h"

namespace DM {

class StuntedModifier : public TileModifier {
    ENGINE_TYPE(StuntedModifier, TileModifier)
public:
    StuntedModifier() = default;
};

} // namespace DM
