/*
 * Turns circles, convex pieces, outlines and edges into Box2D shapes appended to the builder's
 * output vector, dropping input that fails its checks without throwing. Outlines are decomposed
 * into pieces that each go through AddConvex, so a polygon is cleaned before Box2D sees it. Owner
 * and proxy keep their defaults here; the collider world fills them in afterwards.
 */
#include "engine/physics2d/ColliderShape.h"

#include <cmath>

#include "engine/geometry/ConvexDecomposition.h"
#include "engine/geometry/EarClipping.h"

namespace Engine {

namespace {

// Shared by the decomposition and the final cleaning, so both work to the same corner limit, weld
// distance and minimum area.
ConvexDecomposition::Options PieceOptions() {
    ConvexDecomposition::Options o;
    o.maxVertices = b2_maxPolygonVertices;
    o.weldDistance = ColliderShapeBuilder::kPieceWeld;
    o.minArea = ColliderShapeBuilder::kMinPieceArea;
    return o;
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

void ColliderShapeBuilder::AddCircle(Vector2 center, float radius) {
    // A radius of zero is kept: the circle then acts as a single point.
    if (!Finite(center) || !std::isfinite(radius) || radius < 0.0f) return;
    b2CircleShape circle;
    circle.m_p.Set(center.x, center.y);
    circle.m_radius = radius;
    ColliderShape s;
    s.geometry = circle;
    s.radius = radius;
    out_.push_back(std::move(s));
}

bool ColliderShapeBuilder::AddConvex(std::span<const Vector2> corners) {
    std::vector<Vector2> piece(corners.begin(), corners.end());
    if (!ConvexDecomposition::CleanPiece(piece, PieceOptions())) return false;
    // Set hulls, welds and asserts on degenerate input; the cleaned piece is
    // already strictly convex with well-separated corners, so it passes whole.
    b2Vec2 points[b2_maxPolygonVertices];
    // The array has room for b2_maxPolygonVertices corners, so this copy relies on CleanPiece
    // keeping to maxVertices.
    for (std::size_t i = 0; i < piece.size(); ++i) points[i].Set(piece[i].x, piece[i].y);
    b2PolygonShape polygon;
    polygon.Set(points, static_cast<int32>(piece.size()));
    ColliderShape s;
    s.geometry = polygon;
    s.radius = 0.0f;
    out_.push_back(std::move(s));
    return true;
}

void ColliderShapeBuilder::AddOutline(std::span<const Vector2> ring) {
    for (const Vector2& p : ring) {
        if (!Finite(p)) return;
    }
    for (const auto& piece : ConvexDecomposition::Decompose(ring, PieceOptions())) AddConvex(piece);
}

void ColliderShapeBuilder::AddEdge(Vector2 a, Vector2 b) {
    if (!Finite(a) || !Finite(b)) return;
    // A segment shorter than the weld distance has no direction to speak of.
    double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    // Squared lengths are compared, which needs no root: a segment 0.002 long gives 4e-6, below
    // 6.25e-6, and is dropped.
    if (dx * dx + dy * dy < static_cast<double>(kWeldDistance) * kWeldDistance) return;
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
    ColliderShape s;
    s.geometry = edge;
    s.radius = 0.0f;
    out_.push_back(std::move(s));
}

} // namespace Engine
