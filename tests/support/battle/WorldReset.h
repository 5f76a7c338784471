#pragma once
// The game clock's state is static and outlives every test: put it back to
// running at scale 1 (the state a program starts with).
#include "game/battle/fight/World.h"

namespace Testing {

inline void ResetWorldClock() {
    DM::World::Unfreeze();
    DM::World::timeScale(1.0f);
}

} // namespace Testing
