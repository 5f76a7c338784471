#include "game/expedition/RegionViewController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/text/Number.h"
#include "game/core/KeStampManager.h"
#include "game/expedition/Region.h"
#include "game/expedition/RegionChoiceViewController.h"
#include "game/expedition/RegionGenerator.h"
#include "game/expedition/RegionObject.h"
#include "game/expedition/RegionView.h"
#include "game/expedition/TrackingRecipesViewController.h"

namespace DM {

ENGINE_DEFINE_TYPE(RegionViewController, "DM") {
    type.Field("regionGenerator", &RegionViewController::regionGenerator);
    type.Field("regionCamera", &RegionViewController::regionCamera);
    type.Field("view", &RegionViewController::view);
    type.Field("choice", &RegionViewController::choice);
    type.Field("recipesViewController", &RegionViewController::recipesViewController);
    type.Field("beastTraitRevealedColor", &RegionViewController::beastTraitRevealedColor);
    type.Field("companionStampColor", &RegionViewController::companionStampColor);
    type.Field("materialStampColor", &RegionViewController::materialStampColor);
    type.Field("beastBuffSpeed", &RegionViewController::beastBuffSpeed);
    type.Field("beastBuffLevel", &RegionViewController::beastBuffLevel);
    type.Field("beastBuffAggro", &RegionViewController::beastBuffAggro);
    type.Field("beastBuffStrength", &RegionViewController::beastBuffStrength);
    type.Field("beastBuffDefense", &RegionViewController::beastBuffDefense);
}

void RegionViewController::Awake() {
    KeSingleton<RegionViewController>::Awake();
    reactionTree_ = std::make_shared<ReactionTree>();
}

const std::shared_ptr<RegionStats>& RegionViewController::stats() const {
    if (!region_) throw Engine::NullReferenceException("The region scene has no region yet.");
    return region_->stats();
}

bool RegionViewController::isOnSettlement() const {
    if (!region_) return false;
    std::shared_ptr<RegionCell> cell = region_->GetCell(avatarCoords_);
    if (!cell) return false;
    const RegionObject* obj = cell->regionObject().get();
    return obj && obj->type == RegionObjectType::Settlement;
}

Engine::Ref<RegionObject> RegionViewController::GetObjectPrefab(RegionObjectType type) const {
    Engine::Ref<RegionObject> prefab;
    if (!objectPrefabs_ || !objectPrefabs_->TryGetValue(type, prefab))
        throw Engine::KeyNotFoundException("No map object prefab is loaded for the object type " + DM::ToString(type) + ".");
    return prefab;
}

Engine::Ref<Engine::Sprite> RegionViewController::GetBeastBuffSprite(BeastBuffType type) const {
    switch (type) {
        case BeastBuffType::Strength: return beastBuffStrength;
        case BeastBuffType::Defense: return beastBuffDefense;
        case BeastBuffType::Aggro: return beastBuffAggro;
        case BeastBuffType::Speed: return beastBuffSpeed;
        case BeastBuffType::Level: return beastBuffLevel;
    }
    throw Engine::NotImplementedException("No icon exists for the beast buff type " +
                                          Engine::ToString(static_cast<int32_t>(type)) + ".");
}

void RegionViewController::Stamp(const Engine::String& text, Engine::Vector3Int coords, Engine::Color color) {
    if (!view) throw Engine::NullReferenceException("The region scene controller has no map view to place a stamp on.");
    // In front of the map, towards the camera.
    Engine::Vector3 local = view->CoordsToWorld(coords) - Engine::Vector3::forward() * 10.0f;
    Engine::Vector3 position = transform()->TransformPoint(local);
    KeStampManager::I()->Stamp(text, view->stampInfo, color, position);
}

Engine::Ref<KeShake> RegionViewController::cameraShake() const {
    Engine::Camera* camera = regionCamera.get();
    if (!camera) return {};
    return camera->GetComponent<KeShake>();
}

} // namespace DM
