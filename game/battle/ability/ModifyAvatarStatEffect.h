#pragma once
// ModifyAvatarStatEffect: the base of the effects that add `amount` to one of
// the avatar's stats each run; a temporary change lasts until the avatar's
// next ability end. Each run adds one end-of-ability registration, and each
// end call removes one.
#include <cstdint>
#include <memory>

#include "engine/core/List.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"
#include "game/battle/avatar/PlayerStatModifier.h"

namespace DM {

class Avatar;
class PlayerAbility;
class PlayerStat;

class ModifyAvatarStatEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(ModifyAvatarStatEffect, UniversalPlayerAbilityEffect)
public:
    // Serialized: the addend of each modifier.
    int32_t amount = 1;
    // If true, automatically removes the changes when the ability finishes.
    bool isTemporary = true;
    // Added and not yet removed.
    Engine::List<std::shared_ptr<PlayerStatModifier>> modifiers;

    // Fails without an avatar in a fight.
    Engine::Task<> Execute() override;
    // The ability is not looked at.
    Engine::Task<> OnAvatarAbilityEnd(Engine::Ref<PlayerAbility> ability);

protected:
    ModifyAvatarStatEffect() = default;

    // The avatar's stat this kind changes; null when the avatar is not in a fight.
    virtual std::shared_ptr<PlayerStat> StatOf(Avatar& avatar) const = 0;

private:
    std::shared_ptr<PlayerStat> Stat() const;
};

} // namespace DM
