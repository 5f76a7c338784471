#pragma once
// Physics2D: queries against the enabled 2D colliders of active objects.
//
// Nothing is ever simulated: the simulation mode is recorded only. Colliders
// see transform moves after SyncTransforms (see Collider2D).
//
// Every query reports a collider at most once (a collider split into several
// convex shapes counts once). Casts sort their hits by (distance, collider
// creation order); overlaps sort by creation order. Results are cut to the
// caller's buffer after sorting. Queries taking a layer mask report trigger
// colliders; a ContactFilter2D decides for itself.
//
// Casts: the circle's centre starts at `origin` and moves along `direction`
// (normalised here) for `distance`. A hit carries `centroid` (the centre at
// contact), `point` (centroid - normal x radius, on the collider's surface),
// `normal` (unit, from the surface toward the circle), `distance` and
// `fraction` (distance / the requested distance). A collider the circle
// already touches at the origin is reported at distance 0, with centroid =
// origin, normal = -direction and point = the collider's nearest point to the
// origin (the origin itself when it lies inside). A cast of distance 0 (or a
// zero direction) reports nothing; radius 0 casts a ray. Touching counts as
// overlapping everywhere, within 1e-4 world units.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Mathf.h"
#include "engine/core/RaycastHit2D.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics2d/ContactFilter2D.h"

namespace Engine {

class Collider2D;

// Values as the engine numbers them.
enum class SimulationMode2D { FixedUpdate = 0, Update = 1, Script = 2 };

class Physics2D {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = -1;

    static SimulationMode2D simulationMode() noexcept;
    static void simulationMode(SimulationMode2D value) noexcept;
    // True unless the mode is Script; false sets Script, true FixedUpdate.
    static bool autoSimulation() noexcept;
    static void autoSimulation(bool value) noexcept;

    // Brings every collider in queries to its transform's current pose
    // (rebuilding the shapes of those whose lossy scale changed).
    static void SyncTransforms();

    // Q1: the nearest hit, or an empty hit.
    static RaycastHit2D CircleCast(Vector2 origin, float radius, Vector2 direction,
                                   float distance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers);
    // Q2: every hit, sorted.
    static std::vector<RaycastHit2D> CircleCastAll(Vector2 origin, float radius, Vector2 direction,
                                                   float distance = Mathf::Infinity,
                                                   int32_t layerMask = DefaultRaycastLayers);
    // Q2: the first results.size() hits, sorted; returns how many were written.
    static int32_t CircleCastNonAlloc(Vector2 origin, float radius, Vector2 direction, std::span<RaycastHit2D> results,
                                      float distance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers);

    // Q4: colliders overlapping `collider` (containment counts), itself left
    // out, through `contactFilter`, into `results`; returns how many. A
    // collider out of queries overlaps nothing. ArgumentException when null.
    static int32_t OverlapCollider(const Collider2D* collider, const ContactFilter2D& contactFilter,
                                   std::span<Ref<Collider2D>> results);
    // The same for a collider held by reference (a destroyed one counts as null).
    static int32_t OverlapCollider(const Ref<Collider2D>& collider, const ContactFilter2D& contactFilter,
                                   std::span<Ref<Collider2D>> results);

    // Q5: colliders that a circle overlaps (radius 0: a point).
    static Ref<Collider2D> OverlapCircle(Vector2 point, float radius, int32_t layerMask = DefaultRaycastLayers);
    static std::vector<Ref<Collider2D>> OverlapCircleAll(Vector2 point, float radius,
                                                         int32_t layerMask = DefaultRaycastLayers);
    static int32_t OverlapCircleNonAlloc(Vector2 point, float radius, std::span<Ref<Collider2D>> results,
                                         int32_t layerMask = DefaultRaycastLayers);

    // Q6: colliders containing `point`, borders included.
    static std::vector<Ref<Collider2D>> OverlapPointAll(Vector2 point, int32_t layerMask = DefaultRaycastLayers);
};

} // namespace Engine
