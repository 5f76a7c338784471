#include "game/battle/ability/Projectile.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(Projectile, "DM") {
    type.Requires<Entity>();
    type.Field("startRadius", &Projectile::startRadius);
    type.Field("shootModifications", &Projectile::shootModifications);
}

void Projectile::Awake() {
    radius = std::make_shared<Resource>(startRadius, -1, false);
}

Engine::Task<> Projectile::Aim(Engine::Vector2, Engine::Ref<PlayerAbility>) {
    return Engine::FromException(Engine::NotImplementedException("Projectile.Aim: aiming is not built yet."));
}

Engine::Task<> Projectile::StopAiming() {
    return Engine::FromException(Engine::NotImplementedException("Projectile.StopAiming: aiming is not built yet."));
}

Engine::Task<> Projectile::Shoot(Engine::Ref<Entity>, float) {
    return Engine::FromException(Engine::NotImplementedException("Projectile.Shoot: the flight is not built yet."));
}

} // namespace DM
