#pragma once
// ModifyPlayerDamageEffect: adds `amount` to the avatar's damage stat each run (ModifyAvatarStatEffect).
#include <memory>

#include "game/battle/ability/ModifyAvatarStatEffect.h"

namespace DM {

class ModifyPlayerDamageEffect : public ModifyAvatarStatEffect {
    ENGINE_TYPE(ModifyPlayerDamageEffect, ModifyAvatarStatEffect)
public:
    ModifyPlayerDamageEffect() = default;

protected:
    std::shared_ptr<PlayerStat> StatOf(Avatar& avatar) const override;
};

} // namespace DM
