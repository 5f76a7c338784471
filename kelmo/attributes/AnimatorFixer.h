#pragma once
// AnimatorFixer: makes the animator on the same object evaluate at once each
// time the object is enabled (advanced by the frame's delta time), so a view
// shows its state on the frame it appears instead of the next one. Fails
// (logged) on enable when the object has no animator.
#include "engine/core/MonoBehaviour.h"

namespace Kelmo {

class AnimatorFixer : public Engine::MonoBehaviour {
    ENGINE_TYPE(AnimatorFixer, MonoBehaviour)
public:
    AnimatorFixer() = default;

protected:
    void OnEnable() override;
};

} // namespace Kelmo
