#pragma once
// TabId: the tabs of the upgrading menu's list: armour sets, then one per
// weapon type (a weapon tab's weapon type is its value minus one).
#include <cstdint>

namespace DM {

enum class TabId : int32_t {
    Armor = 0,
    Sword = 1,
    Bow = 2,
    Hammer = 3,
    Dagger = 4,
    Spellbook = 5,
};

} // namespace DM
