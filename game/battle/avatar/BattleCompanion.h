#pragma once
// BattleCompanion: a companion that can stop the beast's rampage once.
// Declared ahead here: the avatar only keeps the fight's companions in a
// list; the battle companions complete it.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class BattleCompanion : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleCompanion, MonoBehaviour)
public:
    BattleCompanion() = default;
};

} // namespace DM
