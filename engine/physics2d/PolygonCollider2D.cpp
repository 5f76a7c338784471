/*
 * Keeps a list of point paths and hands them to a shape builder as separate outlines. Calls that
 * edit the list finish with ShapeChanged, and BuildShapes reads the list as it then stands.
 * Arguments are checked before the list is touched, so a rejected call leaves the old paths in
 * place.
 */
#include "engine/physics2d/PolygonCollider2D.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/physics2d/ColliderShape.h"

namespace Engine {

ENGINE_DEFINE_TYPE(PolygonCollider2D, "Engine") {
    type.Field("paths", &PolygonCollider2D::paths_, FieldAccess::Private);
}

namespace {
// Rejects NaN and either infinity in either coordinate; an empty list passes, so a path may be
// emptied.
void CheckFinite(const std::vector<Vector2>& points) {
    for (const Vector2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw ArgumentException("PolygonCollider2D path points must be finite.");
    }
}
} // namespace

void PolygonCollider2D::pathCount(int32_t value) {
    if (value < 0) throw ArgumentOutOfRangeException("PolygonCollider2D.pathCount cannot be negative.");
    paths_.resize(static_cast<std::size_t>(value));
    ShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::GetPath(int32_t index) const {
    if (index < 0 || index >= pathCount())
        throw ArgumentOutOfRangeException("PolygonCollider2D path " + std::to_string(index) +
                                          " does not exist (pathCount is " + std::to_string(pathCount()) + ").");
    return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int32_t index, const std::vector<Vector2>& points) {
    if (index < 0) throw ArgumentOutOfRangeException("A PolygonCollider2D path index cannot be negative.");
    CheckFinite(points);
    // With two paths, index 4 resizes the list to five; paths 2 and 3 stay empty until set.
    if (index >= pathCount()) paths_.resize(static_cast<std::size_t>(index) + 1);
    paths_[static_cast<std::size_t>(index)] = points;
    ShapeChanged();
}

std::vector<Vector2> PolygonCollider2D::points() const {
    return paths_.empty() ? std::vector<Vector2>{} : paths_.front();
}

void PolygonCollider2D::points(const std::vector<Vector2>& value) {
    CheckFinite(value);
    paths_.assign(1, value);
    ShapeChanged();
}

int32_t PolygonCollider2D::GetTotalPointCount() const noexcept {
    std::size_t total = 0;
    for (const auto& path : paths_) total += path.size();
    return static_cast<int32_t>(total);
}

void PolygonCollider2D::BuildShapes(ColliderShapeBuilder& builder, Vector2 scale) const {
    std::vector<Vector2> ring;
    for (const auto& path : paths_) {
        ring.clear();
        ring.reserve(path.size());
        // The offset is added before scaling, so it scales too: point (1, 0) with offset (1, 0)
        // and scale (2, 1) becomes (4, 0).
        for (const Vector2& p : path) ring.push_back(Vector2::Scale(p + offset(), scale));
        builder.AddOutline(ring);
    }
}

} // namespace Engine
