/*
 * Splits the wait around reading the clip, since before the first pause the animator could still
 * report the clip of the old state.
 */
#include "game/dialogue/DialogueAnimation.h"

#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/async/Waits.h"

namespace DM::DialogueAnimation {

Engine::Task<> WaitForAnimationToFinish(Engine::Ref<Engine::Animator> animator) {
    Engine::WaitForSeconds settle(SettleSeconds);
    co_await settle;
    const std::vector<Engine::AnimatorClipInfo> clips = animator->GetCurrentAnimatorClipInfo(0);
    float rest = NoClipSeconds;
    // A clip of 0.5 s leaves 0.49 s, so both waits together last as long as the clip.
    if (!clips.empty() && clips.front().clip) rest = clips.front().clip->length() - SettleSeconds;
    Engine::WaitForSeconds remaining(rest);
    co_await remaining;
}

} // namespace DM::DialogueAnimation
