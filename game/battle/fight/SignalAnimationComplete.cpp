/*
 * Watches a state's normalized time from enter to exit and signals its end once. The signalled
 * flag links the callbacks: entering clears it, a sent signal sets it, and update and exit both
 * test it.
 */
#include "game/battle/fight/SignalAnimationComplete.h"

#include <exception>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "game/core/Logger.h"

namespace DM {

ENGINE_DEFINE_TYPE(SignalAnimationComplete, "DM") {}

void SignalAnimationComplete::OnStateEnter(Engine::Animator*, const Engine::AnimatorStateInfo&, int32_t) {
    signalled = false;
}

void SignalAnimationComplete::OnStateUpdate(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                                            int32_t layerIndex) {
    if (!signalled && stateInfo.normalizedTime() >= 1.0f) Signal(animator, layerIndex);
}

void SignalAnimationComplete::OnStateExit(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                                          int32_t layerIndex) {
    // Catches a clip that ended after the last update. A state left at 0.8 sends nothing.
    if (!signalled && stateInfo.normalizedTime() >= 1.0f) Signal(animator, layerIndex);
}

void SignalAnimationComplete::Signal(Engine::Animator* animator, int32_t layerIndex) {
    if (!animator) {
        Logger::Log("Animation complete without an animator", LogFilter::Animation);
        return;
    }
    std::string clip = kUnknownClip;
    try {
        // The clip name serves the log alone, so a failure to read it must not keep the message
        // from going out.
        const auto infos = animator->GetCurrentAnimatorClipInfo(layerIndex);
        if (!infos.empty() && infos.front().clip) clip = infos.front().clip->name().str();
    } catch (const std::exception&) {
        // The placeholder stands in.
    }
    Logger::Log(Engine::String(animator->gameObject()->name().str() + " :: " + clip + " :: complete"), LogFilter::Animation);
    animator->gameObject()->SendMessage(kMessage);
    // Not reached without an animator, so a later update may try again.
    signalled = true;
}

} // namespace DM
