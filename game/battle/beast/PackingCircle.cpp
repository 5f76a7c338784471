/*
 * Searches for a free place by repeated pushing. GetValidPosition starts at this circle's centre,
 * asks each given circle through GetPushedCircleCenter where it would have to go, and follows the
 * longest push until none is left or the rounds run out. The object itself is not moved; the
 * result is only returned.
 */
#include "game/battle/beast/PackingCircle.h"

#include <cstdio>

#include "engine/core/Color.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/render/Gizmos.h"
#include "kelmo/helpers/ZeRere2D.h"

namespace DM {

namespace {
Engine::String Describe(Engine::Vector2 point) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(point.x), static_cast<double>(point.y));
    return Engine::String(buffer);
}
} // namespace

ENGINE_DEFINE_TYPE(PackingCircle, "DM") { type.Field("radius", &PackingCircle::radius); }

Engine::Vector2 PackingCircle::center() const { return Engine::Vector2(transform()->position()); }

Engine::Vector2 PackingCircle::GetPushedCircleCenter(Engine::Vector2 point, float r) const {
    const float reach = r + radius;
    const Engine::Vector2 c = center();
    // Touching circles count as clear. With radius 3 at the origin and r = 2 at (1, 0), the reach
    // is 5 and 1 is below 25, so the result is (5, 0).
    if ((point - c).sqrMagnitude() >= reach * reach) return point;
    return c + Kelmo::ZeRere2D::GetVector(Kelmo::ZeRere2D::GetAngle(point - c), 1.0f) * reach;
}

Engine::Vector3 PackingCircle::GetValidPosition(const Engine::List<Engine::Ref<PackingCircle>>& circles) const {
    Engine::Vector2 pos = center();
    for (int32_t round = 1;; ++round) {
        float best = 0.0f;
        Engine::Vector2 bestPushed;
        Engine::Vector2 bestCenter;
        // The list should leave out this circle, which would otherwise push itself away from its
        // own centre by twice its radius.
        for (const auto& circle : circles) {
            const Engine::Vector2 pushed = circle->GetPushedCircleCenter(pos, radius);
            const float d = (pushed - pos).sqrMagnitude();
            // d is a squared length, so pushes of up to 0.1 units are ignored; rounding leftovers
            // would otherwise keep the loop going.
            if (d > best && d > 0.01f) {
                best = d;
                bestPushed = pushed;
                bestCenter = circle->center();
                char distance[32];
                std::snprintf(distance, sizeof distance, "%.3f", static_cast<double>(d));
                Engine::Debug::Log("Packing: pushed by " + Describe(bestCenter) + " by " + Engine::String(distance),
                                   circle.get());
            }
        }
        // best is either still zero or above 0.01, so the exact comparison is enough.
        if (best == 0.0f) return Engine::Vector3(pos);
        Engine::Debug::Log("Packing: moving away from " + Describe(bestCenter));
        Engine::Debug::DrawLine(Engine::Vector3(pos), Engine::Vector3(bestCenter), Engine::Color::black(), 10.0f);
        Engine::Debug::DrawLine(Engine::Vector3(pos), Engine::Vector3(bestPushed), Engine::Color::red(), 10.0f);
        pos = bestPushed;
        // The last push has already been applied here, so the returned position may still overlap
        // another circle.
        if (round >= kMaxRounds) {
            Engine::Debug::LogWarning("Packing: no free position found; keeping the last one.", this);
            return Engine::Vector3(pos);
        }
    }
}

void PackingCircle::OnDrawGizmos() { Engine::Gizmos::DrawWireSphere(transform()->position(), radius); }

} // namespace DM
