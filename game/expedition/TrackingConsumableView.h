#pragma once
// TrackingConsumableView: a consumable's icon and its uses on a counter; for
// no consumable the icon is off and the counter hidden. The counter is made
// on first use and kept, so the counter view stays bound to one resource.
// The icon loads into the region map's asset group; a load that finishes
// after the view was given another consumable is dropped.
#include <memory>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/core/Resource.h"
#include "game/core/ResourceView.h"
#include "game/data/ConsumableData.h"

namespace DM {

class TrackingConsumableView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TrackingConsumableView, Engine::MonoBehaviour)
public:
    TrackingConsumableView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<ResourceView> countView;

    // The uses shown; null before the first SetConsumable.
    std::shared_ptr<Resource> count;

    // The consumable shown, or none.
    const Engine::Ref<ConsumableData>& consumable() const noexcept { return consumable_; }

    void SetConsumable(Engine::Ref<ConsumableData> consumable);

private:
    Engine::Ref<ConsumableData> consumable_;
};

} // namespace DM
