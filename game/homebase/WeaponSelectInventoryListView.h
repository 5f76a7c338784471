#pragma once
// The weapon select menu's list of the owned weapons of one type. Every
// rebuild moves gamepad focus back to the list. An item under the pointer or
// selected shows one detail panel per ability of its weapon.
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/Weapon.h"
#include "game/data/WeaponType.h"
#include "game/homebase/InventoryEquipmentView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM::Homebase::WeaponSelect {

class InventoryListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(InventoryListView, Engine::MonoBehaviour)
public:
    InventoryListView() = default;

    // Forwards an item's click.
    Engine::Action<Engine::Ref<Weapon>> onEquipmentClicked;

    // Serialized.
    Engine::Ref<Kelmo::PrefabPool> equipmentViewPool;
    Engine::Ref<Kelmo::PrefabPool> tooltipViewPool;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleGroup;

    // The spawned items, in list order.
    std::vector<Engine::Ref<InventoryEquipmentView>> equipmentViews;

    void Refresh(const AvatarEquipmentData& data, WeaponType type);

    void OnShowTooltips(Engine::Ref<Weapon> weapon);
    void OnHideTooltips(Engine::Ref<Weapon> weapon);

private:
    void OnItemClicked(Engine::Ref<Weapon> weapon);
};

} // namespace DM::Homebase::WeaponSelect
