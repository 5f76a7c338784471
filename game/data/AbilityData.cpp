/*
 * Registers an ability's designer fields and answers lookups and value calculations on them.
 * CalculateVariable by id finds the entry first, then passes it to the other overload, where
 * subscribers to onCalculateVariable take precedence over base values. The asset holds no upgrade
 * state, so callers pass `upgraded` each time.
 */
#include "game/data/AbilityData.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(AbilityData, "DM") {
    type.Field("displayName", &AbilityData::displayName, Engine::FieldAccess::Private);
    type.Field("tooltips", &AbilityData::tooltips);
    type.Field("icon", &AbilityData::icon);
    type.Field("bgColor", &AbilityData::bgColor);
    type.Field("abilityPrefab", &AbilityData::abilityPrefab);
    type.Field("upgradedAbilityPrefab", &AbilityData::upgradedAbilityPrefab);
    type.Field("variables", &AbilityData::variables);
    type.Field("counters", &AbilityData::counters);
}

// ---------------------------------------------------------------------------
// VariableCalculationEvent

void VariableCalculationEvent::Add(VariableCalculationCallback callback) {
    // An empty callback is dropped, so a non-empty list means there is something to call;
    // CalculateVariable relies on this when it tests the event.
    if (callback) handlers_.push_back(std::move(callback));
}

bool VariableCalculationEvent::Remove(const VariableCalculationCallback& callback) {
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
        if (*it == callback) {
            // A reverse iterator's base() lies one element past the one it names, hence the extra
            // step: for a match at index 2 of three, it.base() is index 3 and std::next(it).base()
            // is index 2.
            handlers_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

int32_t VariableCalculationEvent::Invoke(const std::shared_ptr<AbilityVariable>& variable) const {
    if (handlers_.empty()) throw Engine::NullReferenceException("No variable calculation is subscribed.");
    // Iterating over a copy lets a handler subscribe or unsubscribe during the call without
    // invalidating the loop; such changes count from the next Invoke.
    const auto snapshot = handlers_;
    int32_t result = 0;
    for (const auto& handler : snapshot) result = handler(variable);
    return result;
}

// ---------------------------------------------------------------------------
// AbilityData

Engine::String AbilityData::GetDisplayName(bool upgraded) const {
    return upgraded ? displayName + upgradedNameSuffix : displayName;
}

namespace {

template <class Entry>
std::shared_ptr<Entry> FindById(const std::vector<std::shared_ptr<Entry>>& entries, const Engine::String& id,
                                const char* what) {
    // Entries are checked as they are passed, so a null one throws only if it stands before the
    // match.
    for (const auto& entry : entries) {
        if (!entry) throw Engine::NullReferenceException(Engine::String("An ability has an empty ") + what + " entry.");
        if (entry->id == id) return entry;
    }
    throw Engine::ArgumentException(Engine::String("The ability has no ") + what + " with the id '" + id + "'.");
}

} // namespace

std::shared_ptr<AbilityVariable> AbilityData::GetVariable(const Engine::String& id) const {
    return FindById(variables, id, "variable");
}

std::shared_ptr<AbilityCounter> AbilityData::GetCounter(const Engine::String& id) const {
    return FindById(counters, id, "counter");
}

std::shared_ptr<AbilityVariable> AbilityData::GetStepsVariable() const {
    for (const auto& variable : variables) {
        if (!variable) throw Engine::NullReferenceException("An ability has an empty variable entry.");
        if (variable->type == VariableType::Steps) return variable;
    }
    return nullptr;
}

int32_t AbilityData::CalculateVariable(const Engine::String& id, bool upgraded) const {
    return CalculateVariable(GetVariable(id), upgraded);
}

int32_t AbilityData::CalculateVariable(const std::shared_ptr<AbilityVariable>& variable, bool upgraded) const {
    // The callbacks are not told `upgraded`, and they run before the null check, so a null
    // variable throws here only when nobody is subscribed.
    if (onCalculateVariable) return onCalculateVariable.Invoke(variable);
    if (!variable) throw Engine::NullReferenceException();
    return variable->GetBaseValue(upgraded);
}

} // namespace DM
