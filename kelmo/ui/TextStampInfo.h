#pragma once
// TextStampInfo: the style and animation of one floating text stamp. The
// default curves ease in and out between their keys: the stamp grows to full
// size while rising the full distance in the first quarter of its lifetime,
// then fades out over the rest.
#include <cstdint>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Material.h"
#include "engine/textmesh/TMP_FontAsset.h"

namespace Kelmo {

struct TextStampInfo {
    ENGINE_TYPE(TextStampInfo, void)
public:
    // Style
    Engine::Ref<Engine::TMP_FontAsset> font;
    // Replaces the font's material when given.
    Engine::Ref<Engine::Material> fontMaterial;
    float fontSize = 36.0f;
    bool isOrthographic = true;
    // Name of the renderer sorting layer.
    Engine::String sortingLayer;
    int32_t sortingOrder = 1000;
    // Animation
    // Seconds the animation runs.
    float lifetime = 1.25f;
    // World units travelled upward at full height of the move curve.
    float rise = 100.0f;
    bool useUnscaledTime = false;
    // Fraction of rise travelled, by normalised time.
    Engine::AnimationCurve moveCurve{Engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Engine::Keyframe(0.25f, 1.0f, 0.0f, 0.0f),
                                     Engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
    // Uniform scale, by normalised time.
    Engine::AnimationCurve scaleCurve{Engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f), Engine::Keyframe(0.25f, 1.0f, 0.0f, 0.0f),
                                      Engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)};
    // Factor on the colour's alpha, by normalised time.
    Engine::AnimationCurve alphaCurve{Engine::Keyframe(0.0f, 1.0f, 0.0f, 0.0f), Engine::Keyframe(0.25f, 1.0f, 0.0f, 0.0f),
                                      Engine::Keyframe(1.0f, 0.0f, 0.0f, 0.0f)};
};

} // namespace Kelmo
