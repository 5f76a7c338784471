#pragma once
// ModifyPickupRadiusEffect: adds `amount` to the avatar's pickup radius stat each run (ModifyAvatarStatEffect).
#include <memory>

#include "game/battle/ability/ModifyAvatarStatEffect.h"

namespace DM {

class ModifyPickupRadiusEffect : public ModifyAvatarStatEffect {
    ENGINE_TYPE(ModifyPickupRadiusEffect, ModifyAvatarStatEffect)
public:
    ModifyPickupRadiusEffect() = default;

protected:
    std::shared_ptr<PlayerStat> StatOf(Avatar& avatar) const override;
};

} // namespace DM
