#pragma once
// PlayAvatarAnimationEffect: sets an animator trigger on the fight avatar's
// view, fixed or chosen by the way the avatar faces, and cancels the view's
// squash so the animation starts from the plain pose. The avatar is the
// fight's, not the ability owner's; in a fight they are the same.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/String.h"
#include "game/battle/ability/UniversalPlayerAbilityEffect.h"

namespace DM {

enum class PlayerAvatarAnimationMode : int32_t {
    Trigger = 0,
    TriggerBasedOnFacing = 1,
};

class PlayAvatarAnimationEffect : public UniversalPlayerAbilityEffect {
    ENGINE_TYPE(PlayAvatarAnimationEffect, UniversalPlayerAbilityEffect)
public:
    PlayAvatarAnimationEffect() = default;

    PlayerAvatarAnimationMode mode = PlayerAvatarAnimationMode::Trigger;
    // Used in Trigger mode.
    Engine::String trigger;
    // Used in TriggerBasedOnFacing mode.
    Engine::String leftTrigger;
    Engine::String rightTrigger;

    // Completes within the call; any other mode sets no trigger but still cancels the squash.
    Engine::Task<> Execute() override;
};

} // namespace DM
