/*
 * Derives the world outline, face, mortar seams, bands and collider from the local path that a
 * subclass supplies through GetLocalPath. GetMortarData cuts the closed world outline at the two
 * exterior indices, and GetMortarOutline widens one such seam into a band. Face and bands are
 * offset in world space and then converted back to local space, while the collider is grown from
 * the local path. ClampedIndices keeps the seam count, the seams and the editor validation in
 * agreement about the index range.
 */
#include "game/battle/beast/TileShape.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/render/Gizmos.h"
#include "game/battle/beast/Tile.h"
#include "kelmo/attributes/ConditionalAttributes.h"
#include "kelmo/helpers/ZeRere2DClipping.h"

namespace DM {

using Engine::Ref;
using Engine::Vector2;

ENGINE_DEFINE_TYPE(TileShape, "DM") {
    type.Field("hasMortar", &TileShape::hasMortar);
    type.Field("exteriorIndexStart", &TileShape::exteriorIndexStart);
    type.Field("exteriorIndexEnd", &TileShape::exteriorIndexEnd);
    type.Field("joinType", &TileShape::joinType);
    using Engine::AttributeTargets;
    Engine::MemberAttributes::Attach<AttributeTargets::Field>(type.info(), "exteriorIndexStart",
                                                              Kelmo::ShowIfBoolAttribute("hasMortar"));
    Engine::MemberAttributes::Attach<AttributeTargets::Field>(type.info(), "exteriorIndexEnd",
                                                              Kelmo::ShowIfBoolAttribute("hasMortar"));
}

TileShape::Path TileShape::GetPath() const {
    Path path = GetLocalPath();
    Kelmo::ZeRere2D::LocalToGlobal(path, transform());
    return path;
}

Vector2 TileShape::GetCenter() const {
    Engine::Vector3 p = transform()->position();
    return Vector2(p.x, p.y);
}

bool TileShape::canEdit() const { return !GetComponent<Tile>(); }

void TileShape::ClampedIndices(int32_t pointCount, int32_t& start, int32_t& end) const {
    start = std::clamp(exteriorIndexStart, 0, pointCount);
    end = std::clamp(exteriorIndexEnd, 0, pointCount);
}

void TileShape::OnValidate() {
    const int32_t count = GetPath().Count();
    // The fields are both input and output here. That works because each is read before it is
    // written and neither result depends on the other.
    ClampedIndices(count, exteriorIndexStart, exteriorIndexEnd);
}

int32_t TileShape::GetMortarPathCount() const {
    int32_t s = 0;
    int32_t e = 0;
    const int32_t count = GetPath().Count();
    if (count == 0) return 0;  // no run to split, as GetMortarData
    ClampedIndices(count, s, e);
    // Equal indices mean no exterior stretch; GetMortarData then halves the outline into two
    // interior seams.
    if (s == e) return 2;
    int32_t seams = 1;
    // One seam lies between the indices, plus one on each side that is not empty. With 10 points,
    // indices 3 and 7 give 3 seams, 0 and 7 give 2, 0 and 10 give 1.
    if (std::min(s, e) > 0) ++seams;
    if (std::max(s, e) < count) ++seams;
    return seams;
}

std::vector<std::shared_ptr<MortarData>> TileShape::GetMortarData() const {
    std::vector<std::shared_ptr<MortarData>> seams;
    Path run = GetPath();
    if (run.Count() == 0) return seams;
    // Closed: index n - 1 is point 0 again.
    run.Add(run[0]);
    const int32_t n = run.Count();
    int32_t s = 0;
    int32_t e = 0;
    ClampedIndices(n - 1, s, e);

    auto seam = [&](bool exterior, int32_t from, int32_t to) {
        // Both end points are included, so neighbouring seams share the point where they meet.
        seams.push_back(std::make_shared<MortarData>(exterior, run.GetRange(from, to - from + 1)));
    };
    if (s < e) {
        // With 8 points, n is 9; s = 2 and e = 5 give interior 0 to 2, exterior 2 to 5 and
        // interior 5 to 8, where 8 is point 0 again.
        if (s > 0) seam(false, 0, s);
        seam(true, s, e);
        if (e < n - 1) seam(false, e, n - 1);
    } else if (s > e) {
        // The exterior stretch runs through point 0 and is split there. With 8 points, s = 6 and e
        // = 2 give exterior 0 to 2, interior 2 to 6 and exterior 6 to 8.
        if (e > 0) seam(true, 0, e);
        seam(false, e, s);
        if (s < n - 1) seam(true, s, n - 1);
    } else {
        const int32_t h = n / 2;
        seam(false, 0, h);
        seam(false, h, n - 1);
    }
    return seams;
}

std::shared_ptr<TileShape::Path> TileShape::GetInnerOutline() const {
    // A negative offset shrinks the outline; without mortar the face fills it completely.
    const float inset = hasMortar ? -kFaceInset : 0.0f;
    std::shared_ptr<Path> inner =
        Kelmo::ZeRere2D::ExpandShape(GetPath(), inset, kOutlineArcTolerance, joinType, kEndClosedPolygon);
    if (!inner) return nullptr;
    Kelmo::ZeRere2D::GlobalToLocal(*inner, transform());
    return inner;
}

std::shared_ptr<TileShape::Path> TileShape::GetMortarOutline(const MortarData& seam) const {
    // The offset applies to both sides of the open line, so a half width of 6 makes a band 12
    // wide.
    const float halfWidth = seam.isExterior ? kExteriorMortarHalfWidth : kInteriorMortarHalfWidth;
    std::shared_ptr<Path> band =
        Kelmo::ZeRere2D::ExpandShape(seam.path, halfWidth, kOutlineArcTolerance, joinType, kEndOpenRound);
    if (!band) return nullptr;
    Kelmo::ZeRere2D::GlobalToLocal(*band, transform());
    return band;
}

std::vector<Vector2> TileShape::ColliderPath() const {
    const float outset = hasMortar ? kColliderOutset : 0.0f;
    // Starting from the local path means the outset is in local units and scales with the object,
    // unlike the world-space face inset.
    std::shared_ptr<Path> grown =
        Kelmo::ZeRere2D::ExpandShape(GetLocalPath(), outset, kColliderArcTolerance, joinType, kEndClosedPolygon);
    if (!grown || grown->Count() < 3) {
        throw Engine::InvalidOperationException("TileShape on '" + gameObject()->name() +
                                                "' has no outline to build a collider from.");
    }
    return grown->ToArray();
}

Ref<Engine::Collider2D> TileShape::CreateCollider() {
    // Computed before AddComponent, so an exception here leaves no unfinished collider on the
    // object.
    std::vector<Vector2> path = ColliderPath();
    Ref<Engine::PolygonCollider2D> collider = gameObject()->AddComponent<Engine::PolygonCollider2D>();
    collider->pathCount(1);
    collider->SetPath(0, path);
    return collider;
}

void TileShape::OnDrawGizmos() {
    if (!canEdit()) return;
    for (const auto& seam : GetMortarData()) {
        Engine::Gizmos::color(seam->isExterior ? Engine::Color::yellow() : Engine::Color::white());
        Kelmo::ZeRere2D::DrawPathGizmos(seam->path, false);
    }
}

} // namespace DM
