#pragma once
// The armour menu's list, with a tab for the armour sets and one for the
// snail charms. The shown tab survives between showings. Every rebuild takes
// gamepad focus from the context and gives it to the list's first item, or
// leaves nothing focused when the tab is empty.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Toggle.h"
#include "game/data/ArmorSetData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/SnailCharmData.h"
#include "game/homebase/ArmorItemTooltipView.h"
#include "game/homebase/InventoryArmorSetView.h"
#include "game/homebase/InventorySnailCharmView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

enum class ArmorInventoryTab : int32_t { ArmorSets = 0, SnailCharms = 1 };

} // namespace DM

namespace DM::Homebase::ArmorSelect {

class InventoryListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(InventoryListView, Engine::MonoBehaviour)
public:
    InventoryListView() = default;

    Engine::Action<Engine::Ref<ArmorSetData>> onArmorSetClicked;
    Engine::Action<Engine::Ref<SnailCharmData>> onSnailCharmClicked;

    // Serialized.
    Engine::Ref<Engine::Toggle> armorSetTabToggle;
    Engine::Ref<Engine::Toggle> snailCharmTabToggle;
    Engine::Ref<Kelmo::ToggleButtonGroup> equipmentGroup;
    Engine::Ref<Kelmo::PrefabPool> armorSetViewPool;
    Engine::Ref<Kelmo::PrefabPool> snailCharmViewPool;
    Engine::Ref<ArmorItemTooltipView> tooltipView;

    std::vector<Engine::Ref<InventoryArmorSetView>> armorSetViews;
    std::vector<Engine::Ref<InventorySnailCharmView>> snailCharmViews;
    ArmorInventoryTab currentTab = ArmorInventoryTab::ArmorSets;
    // The equipment of the last refresh; none before the first.
    std::shared_ptr<AvatarEquipmentData> data;

    void Refresh(std::shared_ptr<AvatarEquipmentData> equipment);
    // Nothing before the first refresh.
    void SetCurrentTab(ArmorInventoryTab tab);
    void OnArmorSetTabToggled(bool on);
    void OnSnailCharmTabToggled(bool on);

    void OnShowArmorTooltip(Engine::Ref<ArmorSetData> set);
    void OnHideArmorTooltip(Engine::Ref<ArmorSetData> set);
    void OnShowSnailTooltip(Engine::Ref<SnailCharmData> charm);
    void OnHideSnailTooltip(Engine::Ref<SnailCharmData> charm);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ForwardArmorSet(Engine::Ref<ArmorSetData> set);
    void ForwardSnailCharm(Engine::Ref<SnailCharmData> charm);
    void ReleaseViews();
};

} // namespace DM::Homebase::ArmorSelect
