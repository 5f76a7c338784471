#pragma once
// ExpeditionMapView: the map of the expeditions on offer: one biome map per
// biome, its content scaled so every shown pin (plus a margin) fits the view.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "game/data/ExpeditionData.h"
#include "game/homebase/ExpeditionMapBiomeView.h"
#include "game/homebase/MapPinView.h"

namespace DM {

class ExpeditionMapView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ExpeditionMapView, Engine::MonoBehaviour)
public:
    using PinDictionary = std::unordered_map<std::shared_ptr<ExpeditionData>, Engine::Ref<MapPinView>>;

    ExpeditionMapView() = default;

    // Serialized.
    Engine::Ref<Engine::RectTransform> content;
    Engine::Vector2 margin{0.0f, 0.0f};
    // Every biome map below the view, found on waking.
    std::vector<Engine::Ref<ExpeditionMapBiomeView>> biomeViews;

    // The pin of each shown expedition, rebuilt by Refresh.
    const PinDictionary& pinDictionary() const noexcept { return pinDictionary_; }

    // Re-binds every biome map's pins, scales the content and rebuilds the pin dictionary.
    void Refresh();
    void FindBiomeViews();

protected:
    void Awake() override;

private:
    PinDictionary pinDictionary_;
    bool biomeViewsFound_ = false;
};

} // namespace DM
