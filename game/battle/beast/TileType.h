#pragma once
// TileType: the kind of a beast tile, chosen on its TileData. Stored as its integer.
#include <cstdint>

namespace DM {

enum class TileType : int32_t {
    Scale = 0,     // regrowable scale
    Core = 1,
    Barrier = 2,
    Solid = 3,     // neither regrown nor grouped with cores and barriers
    AltScale = 4,  // a second regrowable scale kind
};

// Scales of either kind are the ones the beast's regrowth considers.
constexpr bool IsRegrowableTileType(TileType type) noexcept {
    return type == TileType::Scale || type == TileType::AltScale;
}

} // namespace DM
