#pragma once
// BattleCompanion: a companion that can stop the beast's rampage once.
// Declared ahead here with what the avatar and the fight's rampage use (the
// used flag and the companion's action); the battle companions complete it.
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BattleCompanion : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleCompanion, MonoBehaviour)
public:
    BattleCompanion() = default;

    // Set once the companion has acted; a used companion is not offered again.
    bool used = false;

    // The companion's action when it interrupts the rampage; each kind of
    // companion gives its own.
    virtual Engine::Task<> Execute();
};

} // namespace DM
