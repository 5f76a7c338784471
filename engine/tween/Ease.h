#pragma once
// Ease: the shape of a tween's progress. The integer values are the ones
// designer data stores (6 is OutQuad, 8 is InCubic); keep them stable.
#include <cstdint>

#include "engine/core/String.h"

namespace Engine {

enum class Ease : int32_t {
    Unset = 0,  // the default: OutQuad for a tween, Linear for a sequence
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

// True for the values listed above.
bool IsValidEase(Ease ease) noexcept;
// The ease's name ("OutQuad"); throws ArgumentOutOfRangeException for other values.
String ToString(Ease ease);
// Throws ArgumentOutOfRangeException naming the value when it is not an Ease.
void CheckEase(Ease ease);

// The eased progress for a linear progress t (clamped to 0..1). Every ease
// gives 0 at t = 0 and 1 at t = 1; Back and Elastic overshoot in between.
// Unset evaluates as OutQuad. Computed in double, narrowed once.
float EvaluateEase(Ease ease, float t);

} // namespace Engine
