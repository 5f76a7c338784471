#pragma once
// AnimationBone: marks a bone of a 2D rig for the editor tools; no behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class AnimationBone : public Engine::MonoBehaviour {
    ENGINE_TYPE(AnimationBone, MonoBehaviour)
public:
    AnimationBone() = default;
};

} // namespace DM
