#pragma once
// WorldCamera: the scene's world camera, a scene singleton, with conversions
// between screen, viewport and world points on the plane z = 0. The
// component's own transform stands for the camera's position.
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/core/KeSingleton.h"

namespace DM {

class WorldCamera : public KeSingleton<WorldCamera> {
    ENGINE_TYPE(WorldCamera, MonoBehaviour)
public:
    WorldCamera() = default;

    // Serialized: the camera used for the conversions.
    Engine::Ref<Engine::Camera> camera;

    // The distance to the plane z = 0 (the transform's negated z).
    float cameraDist() const;
    Engine::Vector2 position() const;
    // Moves the transform in x and y, keeping its z.
    void position(Engine::Vector2 value);

    // The point on the plane z = 0 under a screen point.
    Engine::Vector3 GetWorldPos(Engine::Vector2 screenPos) const;
    Engine::Vector2 GetScreenPos(Engine::Vector3 worldPos) const;
    Engine::Vector2 GetViewportPos(Engine::Vector3 worldPos) const;
};

} // namespace DM
