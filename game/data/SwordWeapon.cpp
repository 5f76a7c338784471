/*
 * Answers which ability a sword-and-shield piece gives for each of the slots 0 to 3, and which
 * pieces displace each other. A kit holds all four slots, a part two and a component one, and each
 * class maps a slot number to its own fields, with an empty reference for slots it does not fill.
 * The conflict rule sits once in SwordWeapon and tells the three kinds apart by dynamic_cast.
 */
#include "game/data/SwordWeapon.h"

namespace DM {

ENGINE_DEFINE_TYPE(SwordWeapon, "DM") {}

ENGINE_DEFINE_TYPE(SwordShieldKit, "DM") {
    type.Field("slot0Ability", &SwordShieldKit::slot0Ability);
    type.Field("slot1Ability", &SwordShieldKit::slot1Ability);
    type.Field("slot2Ability", &SwordShieldKit::slot2Ability);
    type.Field("slot3Ability", &SwordShieldKit::slot3Ability);
}

ENGINE_DEFINE_TYPE(SwordShieldPart, "DM") {
    type.Field("partType", &SwordShieldPart::partType);
    type.Field("firstAbility", &SwordShieldPart::firstAbility);
    type.Field("secondAbility", &SwordShieldPart::secondAbility);
}

ENGINE_DEFINE_TYPE(SwordShieldComponent, "DM") {
    type.Field("componentType", &SwordShieldComponent::componentType);
    type.Field("ability", &SwordShieldComponent::ability);
}

namespace {

// Whether part `a` covers piece `b`: a part of the same type, or a component
// in one of the part's slots. Only a part covers anything.
bool Covers(const Weapon* a, const Weapon* b) {
    const auto* part = dynamic_cast<const SwordShieldPart*>(a);
    if (!part || !b) return false;
    // Two parts clash only when they fill the same half, so a First and a Second part can be worn
    // together.
    if (const auto* otherPart = dynamic_cast<const SwordShieldPart*>(b)) return otherPart->partType == part->partType;
    if (const auto* component = dynamic_cast<const SwordShieldComponent*>(b)) {
        // The component's enum value is its slot number. A First part covers a component of slot 1
        // but not one of slot 2.
        const auto c = static_cast<int32_t>(component->componentType);
        switch (part->partType) {
            case SwordShieldPart::PartType::First: return c == 0 || c == 1;
            case SwordShieldPart::PartType::Second: return c == 2 || c == 3;
            default: return false;
        }
    }
    return false;
}

} // namespace

bool SwordWeapon::ConflictsWith(const Engine::Ref<Weapon>& other) const {
    const Weapon* piece = other.get();
    // A kit on either side settles it, even when other is empty, because dynamic_cast of a null
    // pointer gives null.
    if (dynamic_cast<const SwordShieldKit*>(this) || dynamic_cast<const SwordShieldKit*>(piece)) return true;
    // Covers looks one way only, so asking in both directions keeps the rule symmetric. Two
    // components never conflict here.
    return Covers(this, piece) || Covers(piece, this);
}

// --- SwordShieldKit

std::vector<Engine::Ref<AbilityData>> SwordShieldKit::GetAllAbilities() const {
    return {slot0Ability, slot1Ability, slot2Ability, slot3Ability};
}

Engine::Ref<AbilityData> SwordShieldKit::GetAbilityForSlot(int32_t type) const {
    switch (type) {
        case 0: return slot0Ability;
        case 1: return slot1Ability;
        case 2: return slot2Ability;
        case 3: return slot3Ability;
        default: return {};
    }
}

// --- SwordShieldPart

std::vector<Engine::Ref<AbilityData>> SwordShieldPart::GetAllAbilities() const {
    return {firstAbility, secondAbility};
}

Engine::Ref<AbilityData> SwordShieldPart::GetAbilityForSlot(int32_t type) const {
    switch (partType) {
        // In this half slot 0 reads secondAbility and slot 1 firstAbility, so GetAllAbilities,
        // which lists firstAbility first, is not in slot order.
        case PartType::First:
            if (type == 0) return secondAbility;
            if (type == 1) return firstAbility;
            return {};
        case PartType::Second:
            if (type == 2) return firstAbility;
            if (type == 3) return secondAbility;
            return {};
    }
    return {};
}

// --- SwordShieldComponent

std::vector<Engine::Ref<AbilityData>> SwordShieldComponent::GetAllAbilities() const { return {ability}; }

Engine::Ref<AbilityData> SwordShieldComponent::GetAbilityForSlot(int32_t type) const {
    return type == static_cast<int32_t>(componentType) ? ability : Engine::Ref<AbilityData>();
}

} // namespace DM
