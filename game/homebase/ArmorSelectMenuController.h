#pragma once
// ArmorSelectMenuController: the home-base menu for the choice of the armour
// set and the snail charms worn on the next hunt. It edits a copy of the
// avatar's equipment made on every Show; Select hands that copy to the
// avatar, Cancel drops it.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/SnailCharmData.h"
#include "game/homebase/ArmorSelectInventoryListView.h"
#include "game/homebase/EquippedArmorItemsView.h"
#include "game/homebase/MenuView.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class ArmorSelectMenuController : public MenuView {
    ENGINE_TYPE(ArmorSelectMenuController, MenuView)
public:
    ArmorSelectMenuController() = default;

    // Raised once the choice is committed.
    Engine::Action<> onArmorSelected;
    // Leave without change.
    Engine::Action<> onNavigateBack;

    // Serialized.
    Engine::Ref<Kelmo::ToggleButton> cancelButton;
    Engine::Ref<Kelmo::ToggleButton> selectButton;
    Engine::Ref<Homebase::ArmorSelect::InventoryListView> inventoryListView;
    Engine::Ref<EquippedArmorItemsView> equippedArmorItemsView;

    std::shared_ptr<AvatarEquipmentData> workingEquipment;

    void Show() override;
    void Hide() override;

    void OnArmorSetClicked(Engine::Ref<ArmorSetData> set);
    void OnSnailCharmClicked(Engine::Ref<SnailCharmData> charm);
    void OnSelectClicked();
    void OnCancelClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void RefreshViews();
};

} // namespace DM
