/*
 * Caches the TileShape on the same object at Awake; the type declaration requires that component.
 */
#include "game/battle/beast/PackingPolygon.h"

#include "engine/core/GameObject.h"

namespace DM {

ENGINE_DEFINE_TYPE(PackingPolygon, "DM") { type.Requires<TileShape>(); }

void PackingPolygon::Awake() { shape_ = GetComponent<TileShape>(); }

} // namespace DM
