/*
 * Looks up the fight, its avatar, the view and the animator afresh on each run, and throws a
 * NullReferenceException naming the first link that is missing. Only when the whole chain is there
 * does it choose a trigger by mode and touch the view.
 */
#include "game/battle/ability/PlayAvatarAnimationEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/AvatarView.h"
#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayAvatarAnimationEffect, "DM") {
    type.Field("mode", &PlayAvatarAnimationEffect::mode);
    type.Field("trigger", &PlayAvatarAnimationEffect::trigger);
    type.Field("leftTrigger", &PlayAvatarAnimationEffect::leftTrigger);
    type.Field("rightTrigger", &PlayAvatarAnimationEffect::rightTrigger);
}

using Engine::Ref;

Engine::Task<> PlayAvatarAnimationEffect::Execute() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException(name() + ": there is no fight.");
    Ref<Avatar> avatar = fight->avatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the fight has no avatar.");
    Ref<AvatarView> view = avatar->view();
    if (!view) throw Engine::NullReferenceException(name() + ": the fight avatar has no view.");
    Ref<Engine::Animator> animator = view->animator;
    if (!animator) throw Engine::NullReferenceException(name() + ": the avatar view has no animator.");
    switch (mode) {
        case PlayerAvatarAnimationMode::Trigger: animator->SetTrigger(trigger); break;
        case PlayerAvatarAnimationMode::TriggerBasedOnFacing:
            // The facing is read at the moment of the call, so a turn made afterwards does not
            // change the trigger already set.
            animator->SetTrigger(view->IsFacingRight() ? rightTrigger : leftTrigger);
            break;
        default: break;
    }
    // A missing link above throws before this, so in that case the squash is left alone.
    view->CancelSquashAndStretch();
    return Engine::CompletedTask();
}

} // namespace DM
