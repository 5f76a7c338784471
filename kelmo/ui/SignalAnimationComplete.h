#pragma once
// SignalAnimationComplete: a state behaviour that, once per visit of its
// state, sends `message` to the animated object when the state has played
// through (normalized time 1 or more, seen in an update or at the exit).
// With the default message it tells an OpenCloseView its transition is done.
#include <cstdint>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/String.h"

namespace Kelmo {

class SignalAnimationComplete : public Engine::StateMachineBehaviour {
    ENGINE_TYPE(SignalAnimationComplete, Engine::StateMachineBehaviour)
public:
    static constexpr const char* DefaultMessage = "Signal_OnAnimationComplete";

    SignalAnimationComplete() = default;

    // Serialized: the method called by name on the animated object.
    Engine::String message = DefaultMessage;
    bool signalled = false;

    void OnStateEnter(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                      int32_t layerIndex) override;
    void OnStateUpdate(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                       int32_t layerIndex) override;
    void OnStateExit(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo,
                     int32_t layerIndex) override;
    // Sends the message now.
    void Signal(Engine::Animator* animator);

private:
    void SignalIfPlayedThrough(Engine::Animator* animator, const Engine::AnimatorStateInfo& stateInfo);
};

} // namespace Kelmo
