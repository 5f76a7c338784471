#pragma once
// WeaponType: the five kinds of weapon the avatar can fight with.
#include <cstdint>

namespace DM {

enum class WeaponType : int32_t {
    Sword = 0,  // sword and shield
    Bow = 1,
    Hammer = 2,
    Dagger = 3,
    Spellbook = 4,
};

} // namespace DM
