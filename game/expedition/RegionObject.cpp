/*
 * Supplies the shared behaviour of map objects: the occupied flag, the swap between the two
 * sprites and the spacing test run before a copy is placed. Entering sets the flag and leaving
 * clears it, and removal reads it to decide whether an exit still has to run. The base hooks
 * return promises that are already resolved, so they add no wait.
 */
#include "game/expedition/RegionObject.h"

#include "engine/core/GameObject.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionCell.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionObject, "DM") {
    type.Field("displayName", &RegionObject::displayName);
    type.Field("description", &RegionObject::description);
    type.Field("type", &RegionObject::type);
    type.Field("visibleSprite", &RegionObject::visibleSprite);
    type.Field("fogSprite", &RegionObject::fogSprite);
    type.Field("blocksPath", &RegionObject::blocksPath);
    type.Field("visibleInFog", &RegionObject::visibleInFog);
    type.Field("relationships", &RegionObject::relationships);
}

RegionObject::PromisePtr RegionObject::OnAvatarEnter(const std::shared_ptr<Region>&) {
    isOccupied_ = true;
    return Engine::IPromise<>::Resolved();
}

RegionObject::PromisePtr RegionObject::OnAvatarExit(const std::shared_ptr<Region>&) {
    isOccupied_ = false;
    return Engine::IPromise<>::Resolved();
}

RegionObject::PromisePtr RegionObject::OnBecomeVisible(const std::shared_ptr<Region>&) {
    return Engine::IPromise<>::Resolved();
}

RegionObject::PromisePtr RegionObject::OnDestroyed(const std::shared_ptr<Region>& region) {
    // The call is virtual, so a derived object's own exit effects run when it is removed from
    // under the avatar. This relies on the enter hook having set the flag.
    if (isOccupied_) return OnAvatarExit(region);
    return Engine::IPromise<>::Resolved();
}

void RegionObject::SetIsInFog(bool inFog) {
    // A prefab without one of the two sprites simply shows nothing in that state.
    if (Engine::SpriteRenderer* shown = visibleSprite.get()) shown->gameObject()->SetActive(!inFog);
    if (Engine::SpriteRenderer* fogged = fogSprite.get()) fogged->gameObject()->SetActive(inFog);
}

bool RegionObject::IsValidCell(const std::shared_ptr<RegionCell>& cell, const std::shared_ptr<Region>& region) const {
    if (!cell || !region) throw Engine::ArgumentNullException("IsValidCell needs a cell and its region.");
    if (cell->regionObject()) return false;
    // With a distance of 3 the query radius is 2: a matching object two cells away rejects the
    // cell, one three cells away does not. One failing rule is enough.
    for (const SpawnRelationship& relationship : relationships) {
        // Objects at exactly `distance` are allowed, so a distance of 0 or 1 adds no constraint.
        if (region->IsObjectInRange(cell->coords(), relationship.distance - 1, relationship.type)) return false;
    }
    return true;
}

} // namespace DM
