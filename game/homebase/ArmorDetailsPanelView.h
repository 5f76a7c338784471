#pragma once
// ArmorDetailsPanelView: the expedition details' armour panel: the worn set
// and one line per charm slot of it.
#include "engine/core/Ref.h"
#include "game/homebase/DetailsPanelView.h"
#include "game/homebase/EquippedArmorSetView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class ArmorDetailsPanelView : public DetailsPanelView {
    ENGINE_TYPE(ArmorDetailsPanelView, DetailsPanelView)
public:
    ArmorDetailsPanelView() = default;

    // Serialized.
    Engine::Ref<EquippedArmorSetView> armorSetView;
    Engine::Ref<Kelmo::PrefabPool> snailCharmViewPool;

    void Refresh(bool locked) override;
};

} // namespace DM
