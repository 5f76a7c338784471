#pragma once
// AvatarView: the avatar's presentation (facing, squash and stretch, hands and
// the animator triggers of moving and stopping). Declared ahead here with the
// animator and its parameter table, which the avatar's advantage intro uses,
// and the facing the fight's set-up asks for; the presentation completes it.
//
// The view does not require the Avatar component although it sits beside
// one: the avatar requires the view, and a requirement in both directions
// would never finish adding components.
#include <array>
#include <cstdint>

#include "engine/animation/Animator.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace DM {

class AvatarView : public Engine::MonoBehaviour {
    ENGINE_TYPE(AvatarView, MonoBehaviour)
public:
    // The animator parameters, by their index in the table.
    enum Parameter : int32_t {
        LeaveOverlapStart = 0,  // trigger: a push out of an overlap starts
        Recover = 1,            // trigger: a short push-out ended, or the entity came back
        LeaveOverlapStop = 2,   // trigger: a longer push-out ended
        Dead = 3,               // bool: the entity is dead
        StopSide = 4,           // trigger: a mostly sideways move stopped
        StopUp = 5,             // trigger: a move with an upward part stopped
        StopDown = 6,           // trigger: any other move stopped
        StartMove = 7,          // trigger: a move started
    };
    static constexpr int32_t kParameterCount = 8;
    static constexpr std::array<const char*, kParameterCount> parameterNames = {
        "LeaveOverlapStart", "Recover", "LeaveOverlapStop", "Dead", "StopSide", "StopUp", "StopDown", "StartMove"};
    // The animator id of a parameter, computed once for the class.
    static int32_t ParameterId(Parameter parameter);

    AvatarView() = default;

    // Designer-set: the turning body, the part kept upright against it, and
    // the aim pivot. Each may be missing.
    Engine::Ref<Engine::Transform> body;
    Engine::Ref<Engine::Transform> counterRotated;
    Engine::Ref<Engine::Transform> aimPivot;

    // Found on the same object when the view wakes.
    Engine::Ref<Engine::Animator> animator;

    // Turns the body towards the direction; the art faces left, so facing
    // right mirrors the view (local x scale -1).
    void FaceDirection(bool rotateAimPivot, Engine::Vector2 direction);

protected:
    void Awake() override;
};

} // namespace DM
