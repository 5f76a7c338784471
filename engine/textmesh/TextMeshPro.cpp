/*
 * Registers the two text components and computes the world-space box of a text from its local
 * bounds.
 */
#include "engine/textmesh/TextMeshPro.h"

#include <array>

#include "engine/textmesh/TextMeshProUGUI.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(TextMeshProUGUI, "Engine") {}

ENGINE_DEFINE_TYPE(TextMeshPro, "Engine") {
    type.Field("m_sortingOrder", &TextMeshPro::m_sortingOrder, FieldAccess::Protected);
    type.Field("m_sortingLayerID", &TextMeshPro::m_sortingLayerID, FieldAccess::Protected);
}

Bounds TextMeshPro::rendererBounds() const {
    Bounds local = bounds();
    Vector3 lo = local.min();
    Vector3 hi = local.max();
    if (RectTransform* rt = rectTransform()) rt->ForceUpdateRectTransforms();
    // All eight corners are transformed because rotation can make any of them an extreme; two
    // opposite corners would not be enough.
    std::array<Vector3, 8> corners = {Vector3{lo.x, lo.y, lo.z}, Vector3{hi.x, lo.y, lo.z}, Vector3{lo.x, hi.y, lo.z},
                                      Vector3{hi.x, hi.y, lo.z}, Vector3{lo.x, lo.y, hi.z}, Vector3{hi.x, lo.y, hi.z},
                                      Vector3{lo.x, hi.y, hi.z}, Vector3{hi.x, hi.y, hi.z}};
    // Starts at a transformed corner with zero size, so the world origin is not drawn into the
    // box.
    Bounds world(transform()->TransformPoint(corners[0]), Vector3::zero());
    for (const auto& c : corners) world.Encapsulate(transform()->TransformPoint(c));
    return world;
}

} // namespace Engine
