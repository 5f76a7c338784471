/*
 * Draws equipped slots and reports clicks on them. The base class does the shared work, and each
 * weapon kind supplies GetData, which looks up the ability and weapon for its place in the
 * equipment. Refresh turns that pair into a name and an ability line, and button focus is passed
 * on to the ability line, which owns the tooltip.
 */
#include "game/homebase/EquippedSlotView.h"

#include "engine/core/Exceptions.h"
#include "game/state/GlobalGameData.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(EquippedSlotView, "DM") {
    type.Field("equipmentNameLabel", &EquippedSlotView::equipmentNameLabel);
    type.Field("abilityView", &EquippedSlotView::abilityView);
    type.Field("emptySlotString", &EquippedSlotView::emptySlotString);
    type.Field("index", &EquippedSlotView::index);
    type.Field("highlight", &EquippedSlotView::highlight);
}
// The next four kinds each register a slot field of their own component enum, which is why it is
// not in the base class.
ENGINE_DEFINE_TYPE(SwordEquippedSlotView, "DM") { type.Field("slot", &SwordEquippedSlotView::slot); }
ENGINE_DEFINE_TYPE(BowEquippedSlotView, "DM") { type.Field("slot", &BowEquippedSlotView::slot); }
ENGINE_DEFINE_TYPE(HammerEquippedSlotView, "DM") { type.Field("slot", &HammerEquippedSlotView::slot); }
ENGINE_DEFINE_TYPE(DaggerEquippedSlotView, "DM") { type.Field("slot", &DaggerEquippedSlotView::slot); }
ENGINE_DEFINE_TYPE(SpellbookEquippedSlotView, "DM") {}

void EquippedSlotView::Awake() {
    button_ = GetComponent<Kelmo::ToggleButton>();
    // Done before the button check, so a slot without a button also starts unlit.
    if (highlight) highlight->enabled(false);
    if (!button_) return;
    button_->onClicked += {this, &EquippedSlotView::OnConfirmed};
    button_->onSelected += {this, &EquippedSlotView::OnSelected};
    button_->onDeselected += {this, &EquippedSlotView::OnDeselected};
}

void EquippedSlotView::OnDestroy() {
    if (!button_) return;
    button_->onClicked -= {this, &EquippedSlotView::OnConfirmed};
    button_->onSelected -= {this, &EquippedSlotView::OnSelected};
    button_->onDeselected -= {this, &EquippedSlotView::OnDeselected};
}

// The slot passes itself along, so one listener can serve many slots and still tell them apart.
void EquippedSlotView::OnPointerClick(PointerEventData&) { onClicked.Invoke(Ref<EquippedSlotView>(this)); }

void EquippedSlotView::OnConfirmed() { onClicked.Invoke(Ref<EquippedSlotView>(this)); }

void EquippedSlotView::Refresh(const AvatarEquipmentData& data) {
    auto [ability, weapon] = GetData(data);
    // The ability alone decides whether the slot is empty; the weapon from the pair is dropped
    // even if there is one.
    if (!ability) {
        // A weapon granting nothing here shows as an empty slot.
        weapon_ = nullptr;
        equipmentNameLabel->SetString(emptySlotString);
        // Clearing the ability also deactivates its line, so nothing of the former weapon remains.
        abilityView->SetAbilityData({}, false);
        return;
    }
    weapon_ = weapon;
    std::shared_ptr<AvatarData> avatar = GlobalGameData::I()->avatarData();
    if (!avatar || !avatar->equipmentData) throw NullReferenceException("The game state has no avatar equipment.");
    // The ability's upgrade state comes from the current avatar's equipment, whereas the weapon's
    // name below is resolved from the data passed in.
    abilityView->SetAbilityData(ability, avatar->equipmentData->IsAbilityUpgraded(weapon, ability));
    if (!weapon) throw NullReferenceException("The slot '" + name() + "' grants an ability without a weapon.");
    equipmentNameLabel->SetString(weapon->GetDisplayName(data.IsEquipmentUpgraded(Ref<Equipment>(weapon))));
}

void EquippedSlotView::OnHighlightedChanged(bool on) {
    // Switching on can still leave a slot unlit: a bow slot set to First gives true && false, one
    // set to Third gives true && true.
    if (highlight) highlight->enabled(on && isHighlightable());
}

void EquippedSlotView::OnSelected() {
    if (abilityView) abilityView->OnSelected();
}

void EquippedSlotView::OnDeselected() {
    if (abilityView) abilityView->OnDeselected();
}

// Both lookups take the same slot and index, so the ability and the weapon describe one place. The
// bow, hammer and dagger kinds follow the same pattern.
EquippedSlotView::SlotData SwordEquippedSlotView::GetData(const AvatarEquipmentData& data) const {
    return {data.GetEquippedWeaponAbility(weaponType(), slot, index),
            data.GetEquippedWeaponByComponent(weaponType(), slot, index)};
}

EquippedSlotView::SlotData BowEquippedSlotView::GetData(const AvatarEquipmentData& data) const {
    return {data.GetEquippedWeaponAbility(weaponType(), slot, index),
            data.GetEquippedWeaponByComponent(weaponType(), slot, index)};
}

EquippedSlotView::SlotData HammerEquippedSlotView::GetData(const AvatarEquipmentData& data) const {
    return {data.GetEquippedWeaponAbility(weaponType(), slot, index),
            data.GetEquippedWeaponByComponent(weaponType(), slot, index)};
}

EquippedSlotView::SlotData DaggerEquippedSlotView::GetData(const AvatarEquipmentData& data) const {
    return {data.GetEquippedWeaponAbility(weaponType(), slot, index),
            data.GetEquippedWeaponByComponent(weaponType(), slot, index)};
}

EquippedSlotView::SlotData SpellbookEquippedSlotView::GetData(const AvatarEquipmentData& data) const {
    // This kind has no component slot, so its weapon type fills that argument too and index alone
    // tells its slots apart.
    return {data.GetEquippedWeaponAbility(weaponType(), weaponType(), index),
            data.GetEquippedWeaponByComponent(weaponType(), weaponType(), index)};
}

} // namespace DM
