#pragma once
// TextAlertView: an animated text alert (the end of a fight, a beast's
// condition). ShowAlert activates the alert, starts its animation and
// completes after awaitTime without waiting for the animation, which grows
// the text along sizeCurve, fades it along alphaCurve over animTime and then
// deactivates the alert. A newer animation supersedes a running one through
// animationCounter: the older one stops silently and deactivates nothing.
#include <cstdint>

#include "engine/animation/AnimationCurve.h"
#include "engine/async/Coroutine.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/textmesh/TMP_Text.h"

namespace DM {

class TextAlertView : public Engine::MonoBehaviour {
    ENGINE_TYPE(TextAlertView, MonoBehaviour)
public:
    TextAlertView() = default;

    // Serialized.
    // Seconds ShowAlert waits before its task completes.
    float awaitTime = 0.1f;
    // Length of the animation in seconds.
    float animTime = 0.1f;
    // Font-size factor and text alpha over normalised time.
    Engine::AnimationCurve sizeCurve;
    Engine::AnimationCurve alphaCurve;
    Engine::Ref<Engine::TMP_Text> text;
    float fontSize = 200.0f;
    // Number of animations started.
    int32_t animationCounter = 0;

    Engine::Task<> ShowAlert();
    // One step per frame on engine time.
    Engine::Coroutine AnimateCo();
};

} // namespace DM
