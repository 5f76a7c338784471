#pragma once
// AnimationSetup: marks the root of a 2D rig set-up for the editor tools; no behaviour.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class AnimationSetup : public Engine::MonoBehaviour {
    ENGINE_TYPE(AnimationSetup, MonoBehaviour)
public:
    AnimationSetup() = default;
};

} // namespace DM
