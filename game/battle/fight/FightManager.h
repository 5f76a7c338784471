#pragma once
// FightManager: the battle scene's owner of a fight. Declared ahead here with
// what the avatar uses (the arena, the tutorial test and the end condition);
// the fight flow completes it.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/fight/Arena.h"
#include "game/core/KeSingleton.h"

namespace DM {

// How a fight ended; None while it runs. 1 is never set.
enum class EndCondition : int32_t {
    None = 0,
    PlayerDied = 2,
    BeastFled = 3,
    BeastDefeated = 4,
};

class FightManager : public KeSingleton<FightManager> {
    ENGINE_TYPE(FightManager, MonoBehaviour)
public:
    FightManager() = default;

    // Designer-set.
    Engine::Ref<Arena> arena;
    // The tutorial running this fight, or none.
    Engine::Ref<Engine::MonoBehaviour> tutorial;

    EndCondition endCondition() const { return endCondition_; }
    void endCondition(EndCondition value) { endCondition_ = value; }
    bool isFightOver() const { return endCondition_ != EndCondition::None; }
    bool isTutorial() const { return static_cast<bool>(tutorial); }

    // Sets the end condition; the round loop sees it at its next check.
    void EndFight(int32_t condition) { endCondition_ = static_cast<EndCondition>(condition); }

private:
    EndCondition endCondition_ = EndCondition::None;
};

} // namespace DM
