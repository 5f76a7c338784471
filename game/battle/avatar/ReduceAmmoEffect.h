#pragma once
// ReduceAmmoEffect: takes ammo from the avatar.
#include <cstdint>

#include "game/battle/avatar/StatusFieldEffect.h"

namespace DM {

class ReduceAmmoEffect : public StatusFieldEffect {
    ENGINE_TYPE(ReduceAmmoEffect, StatusFieldEffect)
public:
    ReduceAmmoEffect() = default;

    // Serialized.
    int32_t amount = 1;

    // The loss is started, not awaited.
    Engine::Task<> Apply(Engine::Ref<Avatar> avatar) override;
};

} // namespace DM
