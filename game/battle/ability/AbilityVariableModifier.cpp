/*
 * Changes a calculated ability variable in place, using an operand looked up at that moment.
 * ApplyModifier first matches the variable's id, then asks GetModifierValue for the operand and
 * combines the two by the chosen operation. The operand comes from another variable, from the
 * avatar or its ability, or from the beast in the current fight. A required reference left unset,
 * or an enum number outside the handled cases, ends in an exception that says what is wrong.
 */
#include "game/battle/ability/AbilityVariableModifier.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/IntMath.h"
#include "game/battle/ability/HammerAbility.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/core/Resource.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityVariableModifier, "DM") {
    type.Field("order", &AbilityVariableModifier::order);
    type.Field("variable", &AbilityVariableModifier::variable);
    type.Field("operation", &AbilityVariableModifier::operation);
    type.Field("modifier", &AbilityVariableModifier::modifier);
    type.Field("modifierVariable", &AbilityVariableModifier::modifierVariable);
    type.Field("modifierStatusEffectType", &AbilityVariableModifier::modifierStatusEffectType);
    type.Field("modifierBeastStat", &AbilityVariableModifier::modifierBeastStat);
}

namespace {
Engine::String Number(int32_t value) { return Engine::String(std::to_string(value)); }

// Turns an unset reference into an error that names the field, in place of a bare null
// dereference.
const std::shared_ptr<VariableReference>& Required(const std::shared_ptr<VariableReference>& reference,
                                                   const char* field) {
    if (!reference)
        throw Engine::NullReferenceException(Engine::String("AbilityVariableModifier: ") + field + " is not set.");
    return reference;
}
} // namespace

// Must run before an operand is read: apart from BeastStat, the sources go through this reference.
void AbilityVariableModifier::Awake() { ability = GetComponent<PlayerAbility>(); }

// With value 7 and operand 2, Set gives 2, Add 9, Multiply 14 and Divide 3.
void AbilityVariableModifier::ApplyModifier(const Engine::String& variableId, int32_t& value) {
    // The check for an unset variable comes before the comparison, so it throws whichever id is
    // being calculated.
    if (Required(variable, "variable")->GetId() != variableId) return;
    const int32_t operand = GetModifierValue();
    switch (operation) {
        case Operation::Set:
            value = operand;
            return;
        case Operation::Add:
            value = value + operand;
            return;
        case Operation::Multiply:
            value = value * operand;
            return;
        case Operation::Divide:
            value = Engine::Div(value, operand);
            return;
    }
    // Reached when the stored number matches no case; value is still unchanged, though the operand
    // has already been read.
    throw Engine::NotImplementedException(name() + ": operation " + Number(static_cast<int32_t>(operation)) +
                                          " is not implemented.");
}

int32_t AbilityVariableModifier::GetModifierValue() {
    switch (modifier) {
        case Modifier::Variable:
            return Required(modifierVariable, "modifierVariable")
                ->GetValue(ability->abilityData, ability->isUpgraded());
        case Modifier::StatusEffect: {
            Engine::Ref<StatusEffect> status =
                ability->targetAvatar()->GetStatusEffectOfType(modifierStatusEffectType->GetType());
            // The 0 for a missing status is a real operand: Set and Multiply then make the value
            // 0, Add leaves it alone, and Divide throws.
            return status ? status->value()->amount() : 0;
        }
        case Modifier::Health:
            return ability->targetAvatar()->entity()->health()->amount();
        case Modifier::Block:
            return ability->targetAvatar()->entity()->block()->amount();
        case Modifier::Inertia: {
            // The cast gives null when the ability is of another kind, which leads to the warning
            // and an operand of 0.
            Engine::Ref<HammerAbility> hammer = ability.As<HammerAbility>();
            if (!hammer) {
                Engine::Debug::LogWarning(name() + ": Inertia is read from an ability that is not a hammer ability.",
                                          this);
                return 0;
            }
            return hammer->combo()->amount();
        }
        case Modifier::BeastStat: {
            const std::shared_ptr<BeastStats>& stats = FightManager::I()->beast()->stats();
            // Missing stats throw, unlike a missing status effect, which counts as 0.
            if (!stats) throw Engine::NullReferenceException(name() + ": the fighting beast has no stats.");
            switch (modifierBeastStat) {
                case BeastStat::Strength:
                    return stats->strength()->amount();
                case BeastStat::Defense:
                    return stats->defense()->amount();
                case BeastStat::Aggro:
                    return stats->aggro()->amount();
            }
            // Each case above returns, so only an unknown stat number gets here, and control
            // cannot run on into Ammo.
            throw Engine::NotImplementedException(
                name() + ": beast stat " + Number(static_cast<int32_t>(modifierBeastStat)) + " is not implemented.");
        }
        case Modifier::Ammo:
            return ability->targetAvatar()->ammo()->amount();
        case Modifier::Charge:
            return ability->targetAvatar()->charge()->amount();
    }
    throw Engine::NotImplementedException(name() + ": modifier source " + Number(static_cast<int32_t>(modifier)) +
                                          " is not implemented.");
}

} // namespace DM
