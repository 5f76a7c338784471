/*
 * Samples a circle, ellipse or pie slice at fixed angle steps and chooses a matching collider.
 * Only the plain full circle can use a circle collider; the other forms go through the polygon
 * path of the base class.
 */
#include "game/battle/beast/TileShape_Circle.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/Gizmos.h"

namespace DM {

using Engine::Mathf;
using Engine::Vector2;

ENGINE_DEFINE_TYPE(TileShape_Circle, "DM") {
    type.Field("radius", &TileShape_Circle::radius);
    type.Field("degrees", &TileShape_Circle::degrees);
    type.Field("stretch", &TileShape_Circle::stretch);
}

TileShape::Path TileShape_Circle::GetLocalPath() const {
    // Only one axis ever grows: stretch 0.5 gives scales 1.5 and 1, stretch -0.5 gives 1 and 1.5.
    const float xScale = 1.0f + Mathf::Max(stretch, 0.0f);
    const float yScale = stretch < 0.0f ? 1.0f - stretch : 1.0f;
    Path path;
    for (int32_t i = 0; i < kSteps; ++i) {
        const int32_t angle = kStepDegrees * i;
        // The first two rim points are kept whatever degrees says, so even 0 degrees yields a
        // triangle with the centre. At 90 degrees, 16 rim points (0 to 90) are followed by the
        // centre; from 354 up no centre is added.
        if (i >= 2 && angle > degrees) {
            path.Add(Vector2(0.0f, 0.0f));
            break;
        }
        const float radians = static_cast<float>(angle) * Mathf::Deg2Rad;
        path.Add(Vector2(Mathf::Cos(radians) * radius * xScale, Mathf::Sin(radians) * radius * yScale));
    }
    return path;
}

Engine::Ref<Engine::Collider2D> TileShape_Circle::CreateCollider() {
    if (stretch == 0.0f && degrees == 360 && !hasExteriorMortar()) {
        Engine::Ref<Engine::CircleCollider2D> circle = gameObject()->AddComponent<Engine::CircleCollider2D>();
        circle->radius(radius + 3.0f);
        return circle;
    }
    return TileShape::CreateCollider();
}

void TileShape_Circle::OnDrawGizmos() {
    TileShape::OnDrawGizmos();
    Engine::Gizmos::color(Engine::Color::clear());
    Engine::Gizmos::DrawSphere(transform()->position(), radius);
}

} // namespace DM
