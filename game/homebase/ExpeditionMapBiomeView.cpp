/*
 * Matches the pins of one biome map with the avatar's offered expeditions and reports which pins
 * are in use and how far out they lie. The pins are gathered on waking or at the first Refresh,
 * whichever comes first, and later refreshes reuse them.
 */
#include "game/homebase/ExpeditionMapBiomeView.h"

#include <algorithm>

#include "engine/core/Exceptions.h"
#include "game/data/AvatarData.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(ExpeditionMapBiomeView, "DM") { type.Field("biome", &ExpeditionMapBiomeView::biome); }

void ExpeditionMapBiomeView::Awake() { FindPins(); }

void ExpeditionMapBiomeView::FindPins() {
    pins = GetComponentsInChildren<MapPinView>(true);
    pinsFound_ = true;
}

void ExpeditionMapBiomeView::Refresh(Vector2& farthest, std::vector<Ref<MapPinView>>& shown) {
    if (!pinsFound_) FindPins();
    farthest = Vector2(0.0f, 0.0f);
    shown.clear();
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar) throw NullReferenceException("The game state has no avatar data.");
    const auto& offered = avatar->expeditions.items();
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const Ref<MapPinView>& pin = pins[i];
        std::shared_ptr<ExpeditionData> found;
        for (const std::shared_ptr<ExpeditionData>& e : offered) {
            if (!e) continue;
            // Quest pins match by object name alone; other pins need this biome and their place
            // among all pins, quest pins counted. With pins quest, free, free, a pinIndex of 2
            // means the last one.
            const bool match = pin->isQuestPin
                                   ? (e->quest && e->quest->name() == pin->gameObject()->name())
                                   : (e->biome() == biome && e->pinIndex == static_cast<int32_t>(i));
            if (match) {
                found = e;
                break;
            }
        }
        // An empty result is passed on too, so a pin does not keep an expedition from an earlier
        // refresh.
        pin->SetExpedition(found);
        if (!pin->expedition()) continue;
        const Vector2 position = pin->anchoredPosition();
        farthest.x = std::max(farthest.x, position.x);
        farthest.y = std::max(farthest.y, position.y);
        shown.push_back(pin);
    }
}

} // namespace DM
