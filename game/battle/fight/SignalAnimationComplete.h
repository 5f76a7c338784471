#pragma once
// SignalAnimationComplete: the fight's animator state behaviour that tells its
// animated object, once per visit of the state, that the state's clip has
// played through (normalized time 1 or more, seen in an update or at the
// exit). It sends the fixed animation-complete message and logs each signal
// under the animation log filter.
#include <cstdint>

#include "engine/animation/StateMachineBehaviour.h"

namespace DM {

class SignalAnimationComplete : public Engine::StateMachineBehaviour {
    ENGINE_TYPE(SignalAnimationComplete, Engine::StateMachineBehaviour)
public:
    static constexpr const char* kMessage = "Signal_OnAnimationComplete";
    // Stands for the clip name when none can be read.
    static constexpr const char* kUnknownClip = "<no clip>";

    SignalAnimationComplete() = default;

    bool signalled = false;

    void OnStateEnter(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                      int32_t layerIndex) override;
    void OnStateUpdate(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                       int32_t layerIndex) override;
    void OnStateExit(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                     int32_t layerIndex) override;
    // Logs and sends the message now; without an animator only logs.
    void Signal(Engine::Animator* animator, int32_t layerIndex);
};

} // namespace DM
