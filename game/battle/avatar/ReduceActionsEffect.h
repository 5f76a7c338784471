#pragma once
// ReduceActionsEffect: takes actions from the avatar.
#include <cstdint>

#include "game/battle/avatar/StatusFieldEffect.h"

namespace DM {

class ReduceActionsEffect : public StatusFieldEffect {
    ENGINE_TYPE(ReduceActionsEffect, StatusFieldEffect)
public:
    ReduceActionsEffect() = default;

    // Serialized.
    int32_t amount = 1;

    // The loss is started, not awaited.
    Engine::Task<> Apply(Engine::Ref<Avatar> avatar) override;
};

} // namespace DM
