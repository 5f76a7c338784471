#pragma once
// AbilityData: a player ability's designer data: its name, icon, colour, the
// tooltip text per trigger and the named variables and counters its effects
// read. Battle code may take over the value of every variable through
// `onCalculateVariable`.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/AssetReference.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Color.h"
#include "engine/core/Delegate.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"
#include "game/data/AbilityVariable.h"
#include "game/data/TooltipData.h"

namespace DM {

// Answers the current value of a variable in place of its base values.
using VariableCalculationCallback = Engine::Delegate<int32_t(const std::shared_ptr<AbilityVariable>&)>;

// The multicast event of variable callbacks: every subscriber is called in
// subscription order and the last one's answer counts.
class VariableCalculationEvent {
public:
    void Add(VariableCalculationCallback callback);
    // Removes the newest equal subscription; false when there is none.
    bool Remove(const VariableCalculationCallback& callback);
    VariableCalculationEvent& operator+=(VariableCalculationCallback callback) {
        Add(std::move(callback));
        return *this;
    }
    VariableCalculationEvent& operator-=(const VariableCalculationCallback& callback) {
        Remove(callback);
        return *this;
    }

    explicit operator bool() const noexcept { return !handlers_.empty(); }
    int32_t Count() const noexcept { return static_cast<int32_t>(handlers_.size()); }

    // Calls every subscriber (over a snapshot); the last answer is the result.
    // Not to be called without subscribers.
    int32_t Invoke(const std::shared_ptr<AbilityVariable>& variable) const;

private:
    std::vector<VariableCalculationCallback> handlers_;
};

class AbilityData : public Engine::ScriptableObject {
    ENGINE_TYPE(AbilityData, ScriptableObject)
public:
    // Appended to display names of upgraded abilities and equipment.
    static constexpr const char* upgradedNameSuffix = "+";

    Engine::String displayName;
    std::vector<TooltipData> tooltips;
    Engine::Ref<Engine::Sprite> icon;
    Engine::Color bgColor{0.0f, 0.0f, 1.0f, 1.0f};
    // The ability's battle prefab, plain and upgraded.
    Engine::AssetReferenceGameObject abilityPrefab;
    Engine::AssetReferenceGameObject upgradedAbilityPrefab;
    // Not serialized; empty at load.
    VariableCalculationEvent onCalculateVariable;
    std::vector<std::shared_ptr<AbilityVariable>> variables;
    std::vector<std::shared_ptr<AbilityCounter>> counters;

    Engine::String GetDisplayName(bool upgraded) const;

    // The first variable (counter) with exactly this id; ArgumentException naming the id otherwise.
    std::shared_ptr<AbilityVariable> GetVariable(const Engine::String& id) const;
    std::shared_ptr<AbilityCounter> GetCounter(const Engine::String& id) const;
    // The first variable of type Steps, or null.
    std::shared_ptr<AbilityVariable> GetStepsVariable() const;

    // The variable's current value: the callbacks' answer when there are any,
    // else its base value for `upgraded`. A frozen value is not consulted.
    int32_t CalculateVariable(const Engine::String& id, bool upgraded) const;
    int32_t CalculateVariable(const std::shared_ptr<AbilityVariable>& variable, bool upgraded) const;
};

} // namespace DM
