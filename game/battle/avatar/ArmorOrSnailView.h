#pragma once
// ArmorOrSnailView: one HUD icon of the armour worn in the fight: the armour
// set or one of its snail charms, with its name and description as tooltip.
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/Image.h"
#include "game/dialogue/ShowTooltipWhenSelected.h"

namespace DM {

class ArmorSetData;
class SnailCharmData;

class ArmorOrSnailView : public ShowTooltipWhenSelected {
    ENGINE_TYPE(ArmorOrSnailView, ShowTooltipWhenSelected)
public:
    ArmorOrSnailView() = default;

    // Serialized.
    Engine::Ref<Engine::Image> icon;

    // One of the two is set.
    Engine::Ref<ArmorSetData> armorSet;
    Engine::Ref<SnailCharmData> snailCharm;
    bool isUpgraded = false;

    void SetArmor(Engine::Ref<ArmorSetData> armorSet);
    void SetSnail(Engine::Ref<SnailCharmData> snailCharm);

    Engine::String GetTooltipTitleString() override;
    Engine::String GetTooltipDescriptionString() override;
};

} // namespace DM
