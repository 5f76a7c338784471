#pragma once
// An animation event: a call by name from an animation clip at a time, with its
// parameters. The animation module fills it; receivers take it whole or one of
// its parameters (see TypeInfo's receivers).
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace Engine {

class Object;

struct AnimationEvent {
    String functionName;
    String stringParameter;
    int32_t intParameter = 0;
    float floatParameter = 0.0f;
    Ref<Object> objectReferenceParameter;
    float time = 0.0f;
    // The state the event fired in, as the animation module records it
    // (opaque here; that module defines the type it stores).
    std::shared_ptr<const void> animatorStateInfo;
};

} // namespace Engine
