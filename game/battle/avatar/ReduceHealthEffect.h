#pragma once
// ReduceHealthEffect: damages the avatar, as a damage dealer of its own
// (block absorbs first, like any damage).
#include <cstdint>

#include "game/battle/avatar/StatusFieldEffect.h"
#include "game/battle/fight/IDamageDealer.h"

namespace DM {

class ReduceHealthEffect : public StatusFieldEffect, public IDamageDealer {
    ENGINE_TYPE(ReduceHealthEffect, StatusFieldEffect)
public:
    ReduceHealthEffect() = default;

    // Serialized.
    int32_t damage = 1;

    // The name of its game object.
    Engine::String damageDealerName() const override;
    // Awaits the damage.
    Engine::Task<> Apply(Engine::Ref<Avatar> avatar) override;
};

} // namespace DM
