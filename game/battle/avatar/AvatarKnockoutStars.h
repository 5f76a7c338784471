#pragma once
// AvatarKnockoutStars: stars that circle above the avatar while it is knocked
// out. The object is hidden from the start, shown when the avatar's entity
// dies and hidden again when it comes back; while shown the stars run round an
// ellipse on engine time, starting evenly spread from the top.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace DM {

class Avatar;
class DeathRecord;
class Entity;

class AvatarKnockoutStars : public Engine::MonoBehaviour {
    ENGINE_TYPE(AvatarKnockoutStars, MonoBehaviour)
public:
    AvatarKnockoutStars() = default;

    Engine::Ref<Avatar> avatar;
    std::vector<Engine::Ref<Engine::Transform>> stars;
    // Degrees per second.
    float speed = 360.0f;
    // In local units.
    float radius = 5.0f;
    // Vertical squash of the circle.
    float yScale = 0.5f;

    // One angle per star, in degrees within [0, 360).
    std::vector<float> angles;

    void OnDied(std::shared_ptr<DeathRecord> death);
    void OnResurrect();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Ref<Entity> entity_;
};

} // namespace DM
