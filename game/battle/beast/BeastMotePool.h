#pragma once
// BeastMotePool: decides at the fight's start how many motes of which kinds
// the beast carries and spreads them over its parts' droppers by weight. The
// amount follows the beast's level, the kinds the fight's biome and the
// beast's identity (through the fight manager's mote table).
#include <cstdint>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/beast/Beast.h"
#include "game/data/Mote.h"

namespace DM {

class BeastMotePool : public Engine::MonoBehaviour {
    ENGINE_TYPE(BeastMotePool, MonoBehaviour)
public:
    BeastMotePool() = default;

    Engine::Ref<Battle::Beast> beast;

    void DisableAllMoteDroppers();
    // Hands out `amount` motes of `kinds` (the level's amount and the fight's
    // kinds); Start passes the fight's values.
    void HandOut(int32_t amount, const std::vector<Mote>& kinds);

protected:
    void Awake() override;
    // Hands out the fight's motes. Needs the beast's stats and the fight
    // manager's mote table: without them, an InvalidOperationException.
    void Start() override;
};

} // namespace DM
