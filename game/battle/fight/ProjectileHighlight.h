#pragma once
// ProjectileHighlight: the aim marker of a projectile, hidden while the
// projectile flies and shown again when it stops.
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/ability/Projectile.h"

namespace DM {

class MovePath;

class ProjectileHighlight : public Engine::MonoBehaviour {
    ENGINE_TYPE(ProjectileHighlight, MonoBehaviour)
public:
    ProjectileHighlight() = default;

    // Serialized.
    Engine::Ref<Projectile> projectile;

    void OnProjectileStartMove(Engine::Ref<Projectile> moving);
    void OnProjectileEndMove(Engine::Ref<Projectile> moving, std::shared_ptr<MovePath> path);

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace DM
