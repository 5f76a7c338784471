#pragma once
// TrackingData: what a hunt hands into a fight: the beast and its statistics,
// the essence and consumables carried, whether the player struck first, and
// the expedition's statistics, carried on to the results screen.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "game/data/BeastIdentity.h"
#include "game/data/ConsumableData.h"
#include "game/data/EssenceData.h"
#include "game/data/StatData.h"
#include "game/state/BeastStats.h"

namespace DM {

class TrackingData {
public:
    TrackingData() = default;

    Engine::Ref<BeastIdentity> beast;
    std::shared_ptr<BeastStats> beastStats;
    Engine::Ref<EssenceData> essence;
    bool didPlayerStartFight = false;
    // One entry per slot (three, empty ones none) from the region map or home
    // base; only the filled slots when rebuilt from a save.
    std::vector<Engine::Ref<ConsumableData>> consumables;
    std::vector<std::shared_ptr<StatData>> stats;

    // The record of a hunt that goes from the home base straight to battle:
    // the expedition beast at its level, no essence, three empty consumable
    // slots, no statistics, the player not striking first.
    static std::shared_ptr<TrackingData> ForStraightToBattle(const Engine::Ref<BeastIdentity>& beast, int32_t level);
};

} // namespace DM
