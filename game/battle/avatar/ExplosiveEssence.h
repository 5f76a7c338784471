#pragma once
// ExplosiveEssence: damages every entity it touches, one after another (each
// damage and any death it causes finished before the next), then pauses,
// also when it touched nothing.
#include <cstdint>
#include <memory>

#include "engine/async/Task.h"
#include "game/battle/avatar/Essence.h"

namespace DM {

class ExplosiveEssence : public Essence {
    ENGINE_TYPE(ExplosiveEssence, Essence)
public:
    ExplosiveEssence() = default;

    // Serialized, in this order.
    int32_t damage = 0;
    // Seconds of engine time after the list.
    float hitPause = 0.0f;

    Engine::Task<> OnAoeOverlap(std::shared_ptr<EntityList> entities) override;
};

} // namespace DM
