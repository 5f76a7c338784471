#pragma once
// ReduceChargeEffect: takes charge from the avatar.
#include <cstdint>

#include "game/battle/avatar/StatusFieldEffect.h"

namespace DM {

class ReduceChargeEffect : public StatusFieldEffect {
    ENGINE_TYPE(ReduceChargeEffect, StatusFieldEffect)
public:
    ReduceChargeEffect() = default;

    // Serialized.
    int32_t amount = 5;

    // The loss is started, not awaited.
    Engine::Task<> Apply(Engine::Ref<Avatar> avatar) override;
};

} // namespace DM
