#pragma once
// RegionObject: the base of every map object: a component on a prefab that
// stands on one cell of the region. It carries the texts and sprites the views
// show, whether it blocks paths or shows through fog, its spacing rules for
// the generator, its cell and whether the avatar stands on it, and four
// promise-returning hooks: the scene controller calls the avatar's enter and
// exit, the region the first sight and the removal. Hooks run whether or not
// the object's game object is active.
//
// A hook ends the region by returning a promise rejected with a
// RegionCompleteException; the objects' other hooks resolve.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3Int.h"
#include "engine/promise/Promise.h"
#include "engine/render/SpriteRenderer.h"
#include "game/expedition/RegionObjectType.h"
#include "game/expedition/SpawnRelationship.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"

namespace DM {

class Region;
class RegionCell;

class RegionObject : public Kelmo::AddressableMonoBehaviour {
    ENGINE_TYPE(RegionObject, AddressableMonoBehaviour)
public:
    using PromisePtr = std::shared_ptr<Engine::IPromise<>>;

    RegionObject() = default;

    // Localisation key of the name the tile info panel shows.
    Engine::String displayName;
    // Localisation key of the description the tile info panel shows.
    Engine::String description;
    RegionObjectType type = RegionObjectType::None;
    // Shown while the cell is in sight.
    Engine::Ref<Engine::SpriteRenderer> visibleSprite;
    // Shown while the cell is out of sight.
    Engine::Ref<Engine::SpriteRenderer> fogSprite;
    // Game Rules: the path search does not enter the cell; tower rays stop here.
    bool blocksPath = false;
    // The object, and so its cell, counts as visible even out of sight.
    bool visibleInFog = false;
    // Generation Rules
    std::vector<SpawnRelationship> relationships;

    // The object's cell; written by RegionCell::SetObject.
    Engine::Vector3Int coords() const noexcept { return coords_; }
    void coords(Engine::Vector3Int value) noexcept { coords_ = value; }
    // True while the avatar stands on the object's cell.
    bool isOccupied() const noexcept { return isOccupied_; }
    void isOccupied(bool value) noexcept { isOccupied_ = value; }

    // Sets isOccupied; resolved.
    virtual PromisePtr OnAvatarEnter(const std::shared_ptr<Region>& region);
    // Clears isOccupied; resolved.
    virtual PromisePtr OnAvatarExit(const std::shared_ptr<Region>& region);
    // Resolved.
    virtual PromisePtr OnBecomeVisible(const std::shared_ptr<Region>& region);
    // The exit hook when the avatar stands here, else resolved.
    virtual PromisePtr OnDestroyed(const std::shared_ptr<Region>& region);

    // Shows the fog sprite (inFog) or the visible one, and hides the other.
    void SetIsInFog(bool inFog);
    // The placement test of this prefab: the cell is empty and no object of a
    // relationship's type lies within distance - 1 of it.
    bool IsValidCell(const std::shared_ptr<RegionCell>& cell, const std::shared_ptr<Region>& region) const;

private:
    Engine::Vector3Int coords_;
    bool isOccupied_ = false;
};

} // namespace DM
