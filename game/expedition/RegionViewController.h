#pragma once
// RegionViewController: the controller of the region map scene, a
// scene-placed singleton that map objects and companions reach through
// RegionViewController::I(). Declared here with the fields and services the
// map objects, the map beast and the prompts use: the reaction tree every map
// reaction runs through, the avatar's cell, the region, the object prefabs by
// type, the prompt, the beast's statistics, the expedition, the stamp colours,
// Stamp, the buff icons and the map camera's shake. Scene entry, map set-up
// and the controls come with the scene's own work.
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector3Int.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "game/core/KeShake.h"
#include "game/core/KeSingleton.h"
#include "game/core/ReactionTree.h"
#include "game/data/ExpeditionData.h"
#include "game/expedition/RegionObjectType.h"
#include "game/state/BeastBuff.h"
#include "game/state/BeastStats.h"
#include "game/state/RegionStats.h"

namespace DM {

class Region;
class RegionGenerator;
class RegionObject;
class RegionView;
class RegionChoiceViewController;
class TrackingRecipesViewController;

class RegionViewController : public KeSingleton<RegionViewController> {
    ENGINE_TYPE(RegionViewController, MonoBehaviour)
public:
    using PrefabTable = Engine::Dictionary<RegionObjectType, Engine::Ref<RegionObject>>;

    RegionViewController() = default;

    // Builds the region (the map set-up calls it).
    Engine::Ref<RegionGenerator> regionGenerator;
    // The map camera: its background and its shake.
    Engine::Ref<Engine::Camera> regionCamera;
    // Views
    Engine::Ref<RegionView> view;
    // View Controllers
    Engine::Ref<RegionChoiceViewController> choice;
    Engine::Ref<TrackingRecipesViewController> recipesViewController;
    // Stamp Colors
    Engine::Color beastTraitRevealedColor = Engine::Color::yellow();
    Engine::Color companionStampColor = Engine::Color::yellow();
    Engine::Color materialStampColor = Engine::Color::yellow();
    // Beast Buff Icons
    Engine::Ref<Engine::Sprite> beastBuffSpeed;
    Engine::Ref<Engine::Sprite> beastBuffLevel;
    Engine::Ref<Engine::Sprite> beastBuffAggro;
    Engine::Ref<Engine::Sprite> beastBuffStrength;
    Engine::Ref<Engine::Sprite> beastBuffDefense;

    // Every reaction of the map runs through it; made in Awake.
    const std::shared_ptr<ReactionTree>& reactionTree() const noexcept { return reactionTree_; }
    Engine::Vector3Int avatarCoords() const noexcept { return avatarCoords_; }
    void avatarCoords(Engine::Vector3Int value) noexcept { avatarCoords_ = value; }
    const std::shared_ptr<Region>& region() const noexcept { return region_; }
    void region(std::shared_ptr<Region> value) { region_ = std::move(value); }
    const std::shared_ptr<BeastStats>& beastStats() const noexcept { return beastStats_; }
    void beastStats(std::shared_ptr<BeastStats> value) { beastStats_ = std::move(value); }
    const std::shared_ptr<ExpeditionData>& expeditionData() const noexcept { return expeditionData_; }
    void expeditionData(std::shared_ptr<ExpeditionData> value) { expeditionData_ = std::move(value); }
    // One prefab per object type; null until the set-up loads them.
    const std::shared_ptr<PrefabTable>& objectPrefabs() const noexcept { return objectPrefabs_; }
    void objectPrefabs(std::shared_ptr<PrefabTable> value) { objectPrefabs_ = std::move(value); }

    // The region's statistics (NullReferenceException without a region).
    const std::shared_ptr<RegionStats>& stats() const;
    // The avatar stands on a settlement.
    bool isOnSettlement() const;

    // The prefab of the type; KeyNotFoundException naming the type when none
    // is loaded.
    Engine::Ref<RegionObject> GetObjectPrefab(RegionObjectType type) const;
    // The icon of a buff type; NotImplementedException for any other value.
    Engine::Ref<Engine::Sprite> GetBeastBuffSprite(BeastBuffType type) const;
    // A floating text over a cell, in front of the map (towards the camera),
    // in the view's stamp style.
    void Stamp(const Engine::String& text, Engine::Vector3Int coords, Engine::Color color);
    // The map camera's shake component; null without a camera or shake.
    Engine::Ref<KeShake> cameraShake() const;

protected:
    void Awake() override;

private:
    std::shared_ptr<ReactionTree> reactionTree_;
    Engine::Vector3Int avatarCoords_;
    std::shared_ptr<Region> region_;
    std::shared_ptr<BeastStats> beastStats_;
    std::shared_ptr<ExpeditionData> expeditionData_;
    std::shared_ptr<PrefabTable> objectPrefabs_;
};

} // namespace DM
