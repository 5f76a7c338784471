/*
 * Decides which hammer pieces may be combined and which ability a piece supplies for a slot
 * number. GetAbilityForSlot maps slot numbers 0 to 3 to an ability, and a piece that doesn't serve
 * the slot gives back an empty Ref. ConflictsWith finds the concrete kind of the other piece by
 * dynamic_cast and gives true for a pairing it doesn't recognise. The rule between a part and a
 * component lives in HammerPart alone, and HammerComponent forwards to it, so the answer is the
 * same whichever piece is asked.
 */
#include "game/data/HammerWeapon.h"

namespace DM {

ENGINE_DEFINE_TYPE(HammerWeapon, "DM") {}

ENGINE_DEFINE_TYPE(HammerKit, "DM") {
    type.Field("slot0Ability", &HammerKit::slot0Ability);
    type.Field("slot1Ability", &HammerKit::slot1Ability);
    type.Field("slot2Ability", &HammerKit::slot2Ability);
    type.Field("slot3Ability", &HammerKit::slot3Ability);
}

ENGINE_DEFINE_TYPE(HammerPart, "DM") {
    type.Field("partType", &HammerPart::partType);
    type.Field("firstAbility", &HammerPart::firstAbility);
    type.Field("secondAbility", &HammerPart::secondAbility);
}

ENGINE_DEFINE_TYPE(HammerComponent, "DM") {
    type.Field("componentType", &HammerComponent::componentType);
    type.Field("ability", &HammerComponent::ability);
}

// --- HammerKit

std::vector<Engine::Ref<AbilityData>> HammerKit::GetAllAbilities() const {
    // The list has four entries in slot order, and an unset slot stays in it as an empty Ref, so
    // callers must expect empty entries.
    return {slot0Ability, slot1Ability, slot2Ability, slot3Ability};
}

bool HammerKit::ConflictsWith(const Engine::Ref<Weapon>& other) const { return true; }

Engine::Ref<AbilityData> HammerKit::GetAbilityForSlot(int32_t type) const {
    switch (type) {
        case 0: return slot0Ability;
        case 1: return slot1Ability;
        case 2: return slot2Ability;
        case 3: return slot3Ability;
        default: return {};
    }
}

// --- HammerPart

std::vector<Engine::Ref<AbilityData>> HammerPart::GetAllAbilities() const { return {firstAbility, secondAbility}; }

bool HammerPart::ConflictsWith(const Engine::Ref<Weapon>& other) const {
    const Weapon* piece = other.get();
    // A null piece counts as a conflict, and the early return keeps the casts below on a real
    // piece.
    if (!piece || dynamic_cast<const HammerKit*>(piece)) return true;
    // Two parts fit together only when one is First and the other Second.
    if (const auto* part = dynamic_cast<const HammerPart*>(piece)) return part->partType == partType;
    if (const auto* component = dynamic_cast<const HammerComponent*>(piece)) {
        const auto c = static_cast<int32_t>(component->componentType);
        switch (partType) {
            // Of the four component types, a First part accepts only Third (2) and a Second part
            // accepts only First (0). Second and Fourth conflict with either kind of part.
            case PartType::First: return c == 0 || c == 1 || c == 3;
            case PartType::Second: return c == 1 || c == 2 || c == 3;
            default: return c == 1 || c == 3;
        }
    }
    // Reached by weapon pieces that aren't hammer kits, parts or components, such as a spellbook
    // piece.
    return true;
}

Engine::Ref<AbilityData> HammerPart::GetAbilityForSlot(int32_t type) const {
    if ((type == 0 || type == 1) && partType == PartType::First) return firstAbility;
    if ((type == 2 || type == 3) && partType == PartType::Second) return secondAbility;
    return {};
}

// --- HammerComponent

std::vector<Engine::Ref<AbilityData>> HammerComponent::GetAllAbilities() const { return {ability}; }

bool HammerComponent::ConflictsWith(const Engine::Ref<Weapon>& other) const {
    const Weapon* piece = other.get();
    if (!piece || dynamic_cast<const HammerKit*>(piece)) return true;
    // The cast removes const because the Ref is built from a non-const pointer;
    // HammerPart::ConflictsWith only reads the component through it.
    if (const auto* part = dynamic_cast<const HammerPart*>(piece))
        return part->ConflictsWith(Engine::Ref<Weapon>(const_cast<HammerComponent*>(this)));
    if (const auto* component = dynamic_cast<const HammerComponent*>(piece))
        return component->componentType == componentType;
    return true;
}

Engine::Ref<AbilityData> HammerComponent::GetAbilityForSlot(int32_t type) const {
    // The enum value is itself the slot number: a Third component answers for slot 2 and gives an
    // empty Ref for 0, 1 and 3.
    return type == static_cast<int32_t>(componentType) ? ability : Engine::Ref<AbilityData>();
}

} // namespace DM
