#pragma once
// WeaponDetailsPanelView: the expedition details' weapon panel: the selected
// weapon type's name and one line per ability of its equipped weapons.
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/homebase/DetailsPanelView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class WeaponDetailsPanelView : public DetailsPanelView {
    ENGINE_TYPE(WeaponDetailsPanelView, DetailsPanelView)
public:
    WeaponDetailsPanelView() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> weaponNameText;
    Engine::Ref<Kelmo::PrefabPool> abilityViewPool;
    // Weapon Type Strings
    Engine::String swordString;
    Engine::String bowString;
    Engine::String hammerString;
    Engine::String daggerString;
    Engine::String spellbookString;

    void Refresh(bool locked) override;
};

} // namespace DM
