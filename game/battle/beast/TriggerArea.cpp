/*
 * Tests points against the outline of the TileShape on the same object, ignoring z; Awake must run
 * first, since it fetches the shape that ContainsPoint uses.
 */
#include "game/battle/beast/TriggerArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "game/battle/beast/TileShape.h"
#include "kelmo/helpers/ZeRere2DPolygon.h"

namespace DM {

ENGINE_DEFINE_TYPE(TriggerArea, "DM") { type.Requires<TileShape>(); }

void TriggerArea::Awake() { shape_ = GetComponent<TileShape>(); }

bool TriggerArea::ContainsPoint(Engine::Vector3 point) const {
    return Kelmo::ZeRere2D::IsPointInPolygon(Engine::Vector2(point.x, point.y), shape_->GetPath());
}

} // namespace DM
