#pragma once
// ReduceBlockEffect: takes block from the avatar's entity.
#include <cstdint>

#include "game/battle/avatar/StatusFieldEffect.h"

namespace DM {

class ReduceBlockEffect : public StatusFieldEffect {
    ENGINE_TYPE(ReduceBlockEffect, StatusFieldEffect)
public:
    ReduceBlockEffect() = default;

    // Serialized.
    int32_t amount = 1;

    // The loss is started, not awaited.
    Engine::Task<> Apply(Engine::Ref<Avatar> avatar) override;
};

} // namespace DM
