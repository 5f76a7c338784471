#pragma once
// EquippedSlotView: one equipped slot of one weapon type in the weapon select
// menu, and its five kinds, one per weapon type. A slot shows the weapon it
// holds and the ability it grants there, or the empty text; it can be lit as
// a target for a placeable component (only the kinds that accept one light).
#include <cstdint>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/ui/EventSystemHandlers.h"
#include "game/data/AbilityData.h"
#include "game/data/AvatarEquipmentData.h"
#include "game/data/BowWeapon.h"
#include "game/data/DaggerWeapon.h"
#include "game/data/HammerWeapon.h"
#include "game/data/SwordWeapon.h"
#include "game/data/Weapon.h"
#include "game/data/WeaponType.h"
#include "game/homebase/EquipmentAbilityView.h"
#include "kelmo/localization/LocalizedText.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class EquippedSlotView : public Engine::MonoBehaviour, public Engine::IPointerClickHandler {
    ENGINE_TYPE(EquippedSlotView, Engine::MonoBehaviour)
public:
    using SlotData = std::pair<Engine::Ref<AbilityData>, Engine::Ref<Weapon>>;

    // Raised when the slot is clicked or confirmed.
    Engine::Action<Engine::Ref<EquippedSlotView>> onClicked;

    // Serialized.
    Engine::Ref<Kelmo::LocalizedText> equipmentNameLabel;
    Engine::Ref<EquipmentAbilityView> abilityView;
    Engine::String emptySlotString;
    int32_t index = 0;
    Engine::Ref<Engine::Behaviour> highlight;

    int32_t slotIndex() const noexcept { return index; }
    // The weapon shown; none while the slot shows empty.
    const Engine::Ref<Weapon>& weapon() const noexcept { return weapon_; }
    const Engine::Ref<Kelmo::ToggleButton>& button() const noexcept { return button_; }

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    virtual WeaponType weaponType() const = 0;
    virtual bool isHighlightable() const = 0;
    // The ability granted at this slot and the weapon there, either may be none.
    virtual SlotData GetData(const AvatarEquipmentData& data) const = 0;

    void Refresh(const AvatarEquipmentData& data);
    // Lit only when `on` and the slot accepts a placeable component.
    void OnHighlightedChanged(bool on);

    void OnConfirmed();
    void OnSelected();
    void OnDeselected();

protected:
    EquippedSlotView() = default;
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Weapon> weapon_;
    Engine::Ref<Kelmo::ToggleButton> button_;
};

class SwordEquippedSlotView : public EquippedSlotView {
    ENGINE_TYPE(SwordEquippedSlotView, EquippedSlotView)
public:
    SwordComponentType slot = SwordComponentType::First;

    WeaponType weaponType() const override { return WeaponType::Sword; }
    bool isHighlightable() const override { return false; }
    SlotData GetData(const AvatarEquipmentData& data) const override;
};

class BowEquippedSlotView : public EquippedSlotView {
    ENGINE_TYPE(BowEquippedSlotView, EquippedSlotView)
public:
    BowComponentType slot = BowComponentType::First;

    BowComponentType slotType() const noexcept { return slot; }
    WeaponType weaponType() const override { return WeaponType::Bow; }
    bool isHighlightable() const override { return slot == BowComponentType::Third; }
    SlotData GetData(const AvatarEquipmentData& data) const override;
};

class HammerEquippedSlotView : public EquippedSlotView {
    ENGINE_TYPE(HammerEquippedSlotView, EquippedSlotView)
public:
    HammerComponentType slot = HammerComponentType::First;

    WeaponType weaponType() const override { return WeaponType::Hammer; }
    bool isHighlightable() const override { return false; }
    SlotData GetData(const AvatarEquipmentData& data) const override;
};

class DaggerEquippedSlotView : public EquippedSlotView {
    ENGINE_TYPE(DaggerEquippedSlotView, EquippedSlotView)
public:
    DaggerComponentType slot = DaggerComponentType::First;

    DaggerComponentType slotType() const noexcept { return slot; }
    WeaponType weaponType() const override { return WeaponType::Dagger; }
    bool isHighlightable() const override { return slot == DaggerComponentType::Third; }
    SlotData GetData(const AvatarEquipmentData& data) const override;
};

class SpellbookEquippedSlotView : public EquippedSlotView {
    ENGINE_TYPE(SpellbookEquippedSlotView, EquippedSlotView)
public:
    WeaponType weaponType() const override { return WeaponType::Spellbook; }
    bool isHighlightable() const override { return true; }
    SlotData GetData(const AvatarEquipmentData& data) const override;
};

} // namespace DM
