#pragma once
// CanvasPopper: brings a canvas to the front and scales its object along a
// curve for a short moment. Pops may overlap: the canvas is raised once, each
// new pop restarts the curve, and only the last pop lowers the canvas again.
// A duration of 0 or less raises and lowers at once without scaling.
//
// The pop is a coroutine of the popper: deactivating its object stops it
// (a raised canvas then stays raised until the next pop ends), disabling the
// component does not.
#include <cstdint>

#include "engine/animation/AnimationCurve.h"
#include "engine/async/Coroutine.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"

namespace DM {

class CanvasPopper : public Engine::MonoBehaviour {
    ENGINE_TYPE(CanvasPopper, Engine::MonoBehaviour)
public:
    CanvasPopper() = default;

    // Serialized.
    Engine::Ref<Engine::Canvas> canvas;
    // The object's uniform scale by normalised time, 0 to 1: a small swell
    // that settles back to 1.
    Engine::AnimationCurve scaleCurve{Engine::Keyframe(0.0f, 1.0f), Engine::Keyframe(0.5f, 1.15f),
                                      Engine::Keyframe(1.0f, 1.0f)};
    // Seconds.
    float duration = 0.25f;

    // The number of pops started.
    int32_t popCount = 0;
    // Whether this popper has raised the canvas's sorting order.
    bool isRaised = false;

    void Pop();

private:
    Engine::Coroutine PopCo();
};

} // namespace DM
