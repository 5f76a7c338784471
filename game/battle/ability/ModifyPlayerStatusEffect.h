#pragma once
// ModifyPlayerStatusEffect: sets, raises or lowers the value of one of the
// avatar's statuses (the prefab's type selects it), adding it first when
// asked and removing it when its value runs out.
#include <cstdint>
#include <memory>

#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/data/VariableReference.h"

namespace DM {

class ModifyPlayerStatusEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ModifyPlayerStatusEffect, UniversalPlayerAbilityEffect)
public:
    // Other values change nothing.
    enum class ModifyMode : int32_t {
        Set = 0,
        Gain = 1,
        Lose = 2,
    };

    ModifyPlayerStatusEffect() = default;

    // Serialized.
    Engine::Ref<StatusEffect> statusEffectPrefab;
    bool addIfMissing = false;
    ModifyMode mode = ModifyMode::Set;
    std::shared_ptr<VariableReference> amount = std::make_shared<VariableReference>(1);

    Engine::Task<> Execute() override;
};

} // namespace DM
