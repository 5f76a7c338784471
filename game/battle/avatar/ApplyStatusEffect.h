#pragma once
// ApplyStatusEffect: gives the avatar a status, of a fixed amount or of one
// of the beast's current statistics, times a multiplier rounded down.
#include <cstdint>

#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/StatusFieldEffect.h"
#include "game/dialogue/BeastStat.h"

namespace DM {

class ApplyStatusEffect : public StatusFieldEffect {
    ENGINE_TYPE(ApplyStatusEffect, StatusFieldEffect)
public:
    // Where the base amount comes from; other values give 0.
    enum class ValueMode : int32_t {
        Fixed = 0,
        BeastStat = 1,
    };

    ApplyStatusEffect() = default;

    // Serialized.
    Engine::Ref<StatusEffect> statusEffect;
    ValueMode valueMode = ValueMode::Fixed;
    // Used with Fixed.
    int32_t value = 1;
    // Used with BeastStat; other values give 0.
    DM::BeastStat stat = DM::BeastStat::Strength;
    float multiplier = 1.0f;

    // floor(multiplier x the base amount).
    int32_t GetAmount() const;
    Engine::Task<> Apply(Engine::Ref<Avatar> avatar) override;
};

} // namespace DM
