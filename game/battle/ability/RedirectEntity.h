#pragma once
// RedirectEntity: the entity of an extra tile of a beast part; it stands for
// its target entity. Declared ahead here with only the members the fight
// primitives use; the ability side completes it.
#include "engine/core/Ref.h"
#include "game/battle/fight/Entity.h"

namespace DM {

class RedirectEntity : public Entity {
    ENGINE_TYPE(RedirectEntity, Entity)
public:
    RedirectEntity() = default;

    // The entity that owns the health.
    Engine::Ref<Entity> targetEntity;
};

} // namespace DM
