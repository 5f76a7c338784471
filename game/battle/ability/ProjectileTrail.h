#pragma once
// ProjectileTrail: draws the recent part of a projectile's path, the samples
// of the last `trailTime` seconds of flight time, newest first. After the shot
// the trail's head runs on with the game clock, so the trail shrinks away.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/LineRenderer.h"

namespace DM {

class MovePath;
class Projectile;

class ProjectileTrail : public Engine::MonoBehaviour {
    ENGINE_TYPE(ProjectileTrail, MonoBehaviour)
public:
    ProjectileTrail() = default;

    Engine::Ref<Projectile> projectile;
    // Seconds of flight time the trail covers.
    float trailTime = 2.0f;
    // The LineRenderer on the object, found on awake.
    Engine::Ref<Engine::LineRenderer> line;
    // Flight time of the trail's head after the path is complete.
    float tailTime = 0.0f;

protected:
    void Awake() override;
    void Update() override;

private:
    // The path the tail time belongs to: a new shot's path starts it again.
    std::shared_ptr<MovePath> tailPath_;
};

} // namespace DM
