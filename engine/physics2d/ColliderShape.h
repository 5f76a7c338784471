#pragma once
// Engine internals of engine/physics2d: one convex shape of a collider (a
// Box2D shape in the collider's scaled space, with its broad-phase proxy), and
// the builder the collider types fill.
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/core/Vector2.h"

namespace Engine {

class Collider2D;

struct ColliderShape {
    std::variant<b2CircleShape, b2PolygonShape, b2EdgeShape> geometry;
    // The true radius around the shape's core: a circle's radius, 0 for
    // polygons and edges (Box2D's polygon skin is not part of the surface).
    float radius = 0.0f;
    int32_t proxyId = -1;
    Collider2D* owner = nullptr;

    const b2Shape& shape() const {
        return std::visit([](const auto& s) -> const b2Shape& { return s; }, geometry);
    }
};

class ColliderShapeBuilder {
public:
    explicit ColliderShapeBuilder(std::vector<ColliderShape>& out) : out_(out) {}

    // Box2D's welding distance: corners closer than this merge in b2PolygonShape::Set.
    static constexpr float kWeldDistance = 0.0025f;
    // Corners are welded here a little more generously, so Box2D never welds.
    static constexpr float kPieceWeld = 2.0f * kWeldDistance;
    // Pieces smaller than this (square world units) are slivers and are dropped.
    static constexpr float kMinPieceArea = 1e-5f;

    void AddCircle(Vector2 center, float radius);
    // A convex piece, counter-clockwise, at most 8 corners; cleaned and checked
    // first, dropped (false) when nothing valid is left.
    bool AddConvex(std::span<const Vector2> corners);
    // Any outline ring, split into convex pieces.
    void AddOutline(std::span<const Vector2> ring);
    void AddEdge(Vector2 a, Vector2 b);

private:
    std::vector<ColliderShape>& out_;
};

} // namespace Engine
