/*
 * Registers the serialized fields of dagger kits and components, and answers which ability a piece
 * grants for a slot and which pieces it excludes. EquippedDaggers finds the piece in a slot, then
 * passes the same type and index to that piece to get the ability.
 */
#include "game/data/DaggerWeapon.h"

namespace DM {

ENGINE_DEFINE_TYPE(DaggerWeapon, "DM") {}

ENGINE_DEFINE_TYPE(DaggerKit, "DM") {
    type.Field("slot0Ability", &DaggerKit::slot0Ability);
    type.Field("slot1Ability", &DaggerKit::slot1Ability);
    type.Field("slot2Ability", &DaggerKit::slot2Ability);
    type.Field("slot3Ability", &DaggerKit::slot3Ability);
}

ENGINE_DEFINE_TYPE(DaggerComponent, "DM") {
    type.Field("componentType", &DaggerComponent::componentType);
    type.Field("ability", &DaggerComponent::ability);
}

std::vector<Engine::Ref<AbilityData>> DaggerKit::GetAllAbilities() const {
    return {slot0Ability, slot1Ability, slot2Ability, slot3Ability};
}

bool DaggerKit::ConflictsWith(const Engine::Ref<Weapon>& other) const { return true; }

Engine::Ref<AbilityData> DaggerKit::GetAbilityForSlot(int32_t type, int32_t index) const {
    switch (type) {
        case 0: return slot0Ability;
        case 1: return slot1Ability;
        // Index 0 gives slot2Ability and any other index slot3Ability; the index is not
        // range-checked here.
        case 2: return index == 0 ? slot2Ability : slot3Ability;
        default: return {};
    }
}

std::vector<Engine::Ref<AbilityData>> DaggerComponent::GetAllAbilities() const { return {ability}; }

// Only two components of different types can be worn together. An empty reference, a kit or a
// piece of any other class counts as a conflict.
bool DaggerComponent::ConflictsWith(const Engine::Ref<Weapon>& other) const {
    const Weapon* piece = other.get();
    if (!piece || dynamic_cast<const DaggerKit*>(piece)) return true;
    if (const auto* component = dynamic_cast<const DaggerComponent*>(piece))
        return component->componentType == componentType;
    return true;
}

Engine::Ref<AbilityData> DaggerComponent::GetAbilityForSlot(int32_t type, int32_t index) const {
    return type == static_cast<int32_t>(componentType) ? ability : Engine::Ref<AbilityData>();
}

} // namespace DM
