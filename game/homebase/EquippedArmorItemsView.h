#pragma once
// EquippedArmorItemsView: the armour menu's panel of what is worn: the armour
// set and one line per charm slot of that set.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/homebase/EquippedArmorSetView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class EquippedArmorItemsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(EquippedArmorItemsView, Engine::MonoBehaviour)
public:
    EquippedArmorItemsView() = default;

    // Serialized.
    Engine::Ref<EquippedArmorSetView> armorSetView;
    Engine::Ref<Kelmo::PrefabPool> snailCharmViewPool;

    void Refresh(const AvatarEquipmentData& data);
};

} // namespace DM
