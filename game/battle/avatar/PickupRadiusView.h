#pragma once
// PickupRadiusView: the ring that shows the avatar's pickup radius. Under the
// avatar it stays hidden until the avatar's first movement has ended. It
// follows the fight avatar's pickup-radius stat, binding again at every
// fight's start (joining a fight replaces the stats).
#include <memory>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class MovePath;
class PlayerStat;
class Projectile;

class PickupRadiusView : public Engine::MonoBehaviour {
    ENGINE_TYPE(PickupRadiusView, MonoBehaviour)
public:
    // Seconds of the ring's growth or shrinking.
    static constexpr float kTweenSeconds = 0.2f;

    PickupRadiusView() = default;

    // The avatar's projectile, found among the parents; none elsewhere.
    Engine::Ref<Projectile> projectile;

    // Tweens the ring to the radius in world units; nothing without a fight avatar.
    void UpdatePickupRadiusView();
    void OnPickupRadiusModifiersChanged();
    Engine::Task<> OnProjectileEndMove(Engine::Ref<Projectile> projectile, std::shared_ptr<MovePath> path);
    // Binds to the current avatar's stat and shows its radius.
    Engine::Task<> OnFightStart();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Bind();
    void Unbind();

    std::shared_ptr<PlayerStat> boundStat_;
};

} // namespace DM
