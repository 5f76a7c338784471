#pragma once
// BeastBuff: the buff of one corruption pool of a region, which the map beast
// can absorb and the avatar can discover.
#include <cstdint>

namespace DM {

// 1 strength, 2 defense, 3 aggro, 4 speed, 5 level.
enum class BeastBuffType : int32_t {
    Strength = 1,
    Defense = 2,
    Aggro = 3,
    Speed = 4,
    Level = 5,
};

class BeastBuff {
public:
    BeastBuff() = default;

    BeastBuffType type = BeastBuffType::Strength;
    // The map beast has taken the buff.
    bool isAbsorbed = false;
    // The avatar has visited the pool and revealed the buff.
    bool isDiscovered = false;
};

} // namespace DM
