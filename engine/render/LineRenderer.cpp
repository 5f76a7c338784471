/*
 * Stores a line's points and style, and works out its world-space bounds. Single-point access goes
 * through CheckIndex, while positionCount and SetPositions change how many points there are and so
 * which indices are valid.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(LineRenderer, "Engine") {
    type.Field("positions", &LineRenderer::m_Positions, FieldAccess::Private);
    type.Field("useWorldSpace", &LineRenderer::m_UseWorldSpace, FieldAccess::Private);
    type.Field("loop", &LineRenderer::m_Loop, FieldAccess::Private);
    type.Field("startWidth", &LineRenderer::m_StartWidth, FieldAccess::Private);
    type.Field("endWidth", &LineRenderer::m_EndWidth, FieldAccess::Private);
    type.Field("widthMultiplier", &LineRenderer::m_WidthMultiplier, FieldAccess::Private);
    type.Field("startColor", &LineRenderer::m_StartColor, FieldAccess::Private);
    type.Field("endColor", &LineRenderer::m_EndColor, FieldAccess::Private);
}

void LineRenderer::CheckIndex(int32_t index) const {
    if (index < 0 || index >= positionCount()) {
        throw ArgumentOutOfRangeException("Line position index " + std::to_string(index) + " is outside 0.." +
                                          std::to_string(positionCount() - 1) + ".");
    }
}

void LineRenderer::positionCount(int32_t value) {
    // Must come before the cast, which would turn -1 into a huge unsigned size. Shrinking drops
    // points from the end and keeps the rest.
    if (value < 0) throw ArgumentOutOfRangeException("A line cannot have a negative number of positions.");
    m_Positions.resize(static_cast<std::size_t>(value), Vector3::zero());
}

void LineRenderer::SetPosition(int32_t index, Vector3 position) {
    CheckIndex(index);
    m_Positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
    CheckIndex(index);
    return m_Positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) { m_Positions = positions; }

Bounds LineRenderer::bounds() const {
    const Transform* t = transform();
    // With no points there is no front() to start from, so the box is a zero-sized one at the
    // object's position.
    if (m_Positions.empty()) return Bounds(t->position(), Vector3::zero());
    auto world = [&](Vector3 p) { return m_UseWorldSpace ? p : t->TransformPoint(p); };
    // Starts from the first point and not from a default box, which could pull the origin into the
    // result.
    Bounds b(world(m_Positions.front()), Vector3::zero());
    for (const Vector3& p : m_Positions) b.Encapsulate(world(p));
    // Takes the wider end for the whole line: widths 1 and 3 with a multiplier of 2 expand the box
    // by 6.
    b.Expand(Mathf::Max(m_StartWidth, m_EndWidth) * m_WidthMultiplier);
    return b;
}

} // namespace Engine
