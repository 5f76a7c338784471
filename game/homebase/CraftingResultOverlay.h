#pragma once
// CraftingResultOverlay: presents a freshly crafted item over the crafting
// menu: its name, and its abilities (a weapon) or its description (an armour
// set), with confetti. It takes gamepad focus through pending focus while
// open and hands it back to the menu's spark group on close.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/data/Equipment.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButton.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class CraftingResultOverlay : public Engine::MonoBehaviour {
    ENGINE_TYPE(CraftingResultOverlay, Engine::MonoBehaviour)
public:
    // The pending-focus key of the overlay's group: above every menu's.
    static constexpr int32_t PendingFocusKey = 999;
    // How many focused groups the overlay asks to let go before it gives up.
    static constexpr int32_t MaxLoseFocusTries = 32;

    CraftingResultOverlay() = default;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> itemName;
    Engine::Ref<Kelmo::LocalizedText> itemDescription;
    // Of EquipmentAbilityView.
    Engine::Ref<Kelmo::PrefabPool> abilityPool;
    Engine::Ref<Engine::ParticleSystem> confetti;
    Engine::Ref<Kelmo::ToggleButton> closeButton;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    Engine::Ref<Kelmo::ToggleButtonGroup> sparksGroup;

    // A piece that is neither a weapon nor an armour set is a
    // NotImplementedException (the overlay is then left open, as far as it got).
    void Show(const Engine::Ref<Equipment>& item);
    void Hide();
    // Hides, then gives focus back to the spark group.
    void OnCloseClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
