#pragma once
// What an animator reports about a state it plays (AnimatorStateInfo), a
// clip it plays (AnimatorClipInfo) and a transition under way.
//
// normalizedTime counts the state's loops: 0.5 is halfway through the first
// pass, 1 its end, 2.25 a quarter into the third; it keeps growing after the
// end of a clip that does not loop. length is the state's clip length in
// seconds (0 for a state without motion), not changed by speed.
#include <cstdint>
#include <memory>

#include "engine/core/AnimationEvent.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"

namespace Engine {

class AnimationClip;

class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;

    // The state's name or its "Layer.State" full path.
    bool IsName(const String& name) const;
    bool IsTag(const String& tag) const;

    int32_t fullPathHash() const noexcept { return fullPathHash_; }
    int32_t shortNameHash() const noexcept { return shortNameHash_; }
    int32_t nameHash() const noexcept { return fullPathHash_; }
    int32_t tagHash() const noexcept { return tagHash_; }
    float normalizedTime() const noexcept { return normalizedTime_; }
    float length() const noexcept { return length_; }
    // The state's speed times its speed parameter (when it has one).
    float speed() const noexcept { return speed_; }
    float speedMultiplier() const noexcept { return speedMultiplier_; }
    bool loop() const noexcept { return loop_; }

    // The state an animation event fired in (a default info when the event
    // did not come from an animator).
    static AnimatorStateInfo Of(const AnimationEvent& evt);

private:
    friend class Animator;
    friend struct AnimatorRuntime;

    int32_t fullPathHash_ = 0;
    int32_t shortNameHash_ = 0;
    int32_t tagHash_ = 0;
    float normalizedTime_ = 0.0f;
    float length_ = 0.0f;
    float speed_ = 1.0f;
    float speedMultiplier_ = 1.0f;
    bool loop_ = false;
};

struct AnimatorClipInfo {
    Ref<AnimationClip> clip;
    float weight = 0.0f;
};

class AnimatorTransitionInfo {
public:
    AnimatorTransitionInfo() = default;
    float normalizedTime() const noexcept { return normalizedTime_; }
    float duration() const noexcept { return duration_; }
    bool anyState() const noexcept { return anyState_; }

private:
    friend class Animator;
    friend struct AnimatorRuntime;
    float normalizedTime_ = 0.0f;
    float duration_ = 0.0f;
    bool anyState_ = false;
};

} // namespace Engine
