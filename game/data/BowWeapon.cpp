/*
 * Implements three kinds of bow piece: a kit that fills all four slots, a part that carries two
 * abilities and a component that carries one. ConflictsWith decides whether two pieces exclude
 * each other, and GetAbilityForSlot maps a component type and index to an ability. A missing or
 * unrecognised other piece counts as a conflict.
 */
#include "game/data/BowWeapon.h"

namespace DM {

ENGINE_DEFINE_TYPE(BowWeapon, "DM") {}

ENGINE_DEFINE_TYPE(BowKit, "DM") {
    type.Field("slot0Ability", &BowKit::slot0Ability);
    type.Field("slot1Ability", &BowKit::slot1Ability);
    type.Field("slot2Ability", &BowKit::slot2Ability);
    type.Field("slot3Ability", &BowKit::slot3Ability);
}

ENGINE_DEFINE_TYPE(BowPart, "DM") {
    type.Field("partType", &BowPart::partType);
    type.Field("firstAbility", &BowPart::firstAbility);
    type.Field("secondAbility", &BowPart::secondAbility);
}

ENGINE_DEFINE_TYPE(BowComponent, "DM") {
    type.Field("componentType", &BowComponent::componentType);
    type.Field("ability", &BowComponent::ability);
}

// --- BowKit

std::vector<Engine::Ref<AbilityData>> BowKit::GetAllAbilities() const {
    // The list position equals the slot number, and unset slots stay in as empty references.
    return {slot0Ability, slot1Ability, slot2Ability, slot3Ability};
}

// A kit occupies the entire bow, so it excludes any other piece, whatever `other` is.
bool BowKit::ConflictsWith(const Engine::Ref<Weapon>& other) const { return true; }

Engine::Ref<AbilityData> BowKit::GetAbilityForSlot(int32_t type, int32_t index) const {
    switch (type) {
        case 0: return slot0Ability;
        case 1: return slot1Ability;
        // Type 2 is the one type with two slots; any index but 0 selects the last.
        case 2: return index == 0 ? slot2Ability : slot3Ability;
        default: return {};
    }
}

// --- BowPart

std::vector<Engine::Ref<AbilityData>> BowPart::GetAllAbilities() const { return {firstAbility, secondAbility}; }

// Parts exclude each other when their part types are equal. Against components, a First part
// blocks types 0 and 1 and a Second part types 1 and 2, so a First part goes with a Third
// component (type 2).
bool BowPart::ConflictsWith(const Engine::Ref<Weapon>& other) const {
    const Weapon* piece = other.get();
    if (!piece || dynamic_cast<const BowKit*>(piece)) return true;
    if (const auto* part = dynamic_cast<const BowPart*>(piece)) return part->partType == partType;
    if (const auto* component = dynamic_cast<const BowComponent*>(piece)) {
        const auto c = static_cast<int32_t>(component->componentType);
        switch (partType) {
            case PartType::First: return c == 0 || c == 1;
            case PartType::Second: return c == 1 || c == 2;
            default: return c == 1;
        }
    }
    return true;
}

// The index plays no role, so for type 2 both indices give the second ability.
Engine::Ref<AbilityData> BowPart::GetAbilityForSlot(int32_t type, int32_t index) const {
    if (type == 0 || type == 1) return firstAbility;
    if (type == 2) return secondAbility;
    return {};
}

// --- BowComponent

std::vector<Engine::Ref<AbilityData>> BowComponent::GetAllAbilities() const { return {ability}; }

bool BowComponent::ConflictsWith(const Engine::Ref<Weapon>& other) const {
    const Weapon* piece = other.get();
    if (!piece || dynamic_cast<const BowKit*>(piece)) return true;
    // Hands the question to the part, so the overlap rule is kept in one place and both directions
    // agree. The const_cast is there because the Ref is built from a non-const pointer; the part
    // only reads through it.
    if (const auto* part = dynamic_cast<const BowPart*>(piece))
        return part->ConflictsWith(Engine::Ref<Weapon>(const_cast<BowComponent*>(this)));
    if (const auto* component = dynamic_cast<const BowComponent*>(piece))
        return component->componentType == componentType;
    return true;
}

// A Third component answers for both indices of type 2; types other than its own give an empty
// reference.
Engine::Ref<AbilityData> BowComponent::GetAbilityForSlot(int32_t type, int32_t index) const {
    return type == static_cast<int32_t>(componentType) ? ability : Engine::Ref<AbilityData>();
}

} // namespace DM
