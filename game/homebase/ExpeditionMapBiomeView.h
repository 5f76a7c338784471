#pragma once
// ExpeditionMapBiomeView: the map of one biome with its pins, bound by index
// to the free expeditions of that biome (quest pins by name).
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/data/BiomeData.h"
#include "game/data/ExpeditionData.h"
#include "game/homebase/MapPinView.h"

namespace DM {

class ExpeditionMapBiomeView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ExpeditionMapBiomeView, Engine::MonoBehaviour)
public:
    ExpeditionMapBiomeView() = default;

    // Serialized.
    Engine::Ref<BiomeData> biome;
    // Every pin below the view, inactive ones too, in hierarchy order; a pin's
    // index is its place here.
    std::vector<Engine::Ref<MapPinView>> pins;

    // Binds every pin to the avatar's offered expeditions; `farthest` is the
    // largest anchored x and y of the shown pins ((0, 0) with none), `shown`
    // the pins that show an expedition.
    void Refresh(Engine::Vector2& farthest, std::vector<Engine::Ref<MapPinView>>& shown);
    // Collects the pins (also done on waking).
    void FindPins();

protected:
    void Awake() override;

private:
    bool pinsFound_ = false;
};

} // namespace DM
