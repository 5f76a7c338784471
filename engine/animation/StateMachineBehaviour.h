#pragma once
// StateMachineBehaviour: game code attached to states of an animator
// controller. The controller holds the designer's instances; every animator
// playing the controller works on its own copies (made through the member
// table, so serialized fields start as the designer set them). Calls, each
// guarded, after the animator's update of the frame:
//   OnStateEnter   the frame a state starts playing (by default, Play or a
//                  transition that starts);
//   OnStateUpdate  each later frame the state plays;
//   OnStateExit    the frame it stops (its outgoing transition ends, or Play
//                  leaves it).
// A registered record, held by shared_ptr; derived types register with
// ENGINE_TYPE(Derived, StateMachineBehaviour) and name their fields.
#include <cstdint>

#include "engine/animation/AnimatorStateInfo.h"
#include "engine/core/TypeInfo.h"

namespace Engine {

class Animator;

class StateMachineBehaviour {
    ENGINE_TYPE(StateMachineBehaviour, void)
public:
    StateMachineBehaviour() = default;
    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int32_t layerIndex) {}
    virtual void OnStateUpdate(Animator* animator, const AnimatorStateInfo& stateInfo, int32_t layerIndex) {}
    virtual void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int32_t layerIndex) {}
};

} // namespace Engine
