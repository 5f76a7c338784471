#pragma once
// ToxinStatus: at each player-turn start the avatar takes damage equal to
// the value, with no dealer, before the usual tick.
#include "game/battle/avatar/StatusEffect.h"

namespace DM {

class ToxinStatus : public StatusEffect {
    ENGINE_TYPE(ToxinStatus, StatusEffect)
public:
    ToxinStatus() = default;

    // Serialized.
    bool ignoreBlock = true;

    void StartListeners() override {}
    void StopListeners() override {}
    Engine::Task<> OnPlayerTurnStart() override;
};

} // namespace DM
