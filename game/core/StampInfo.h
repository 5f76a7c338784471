#pragma once
// StampInfo: the style of a floating text stamp that callers keep in their
// serialized data: font, optional material, size, timings, rise and sorting.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/render/Material.h"
#include "engine/textmesh/TMP_FontAsset.h"

namespace DM {

class StampInfo {
    ENGINE_TYPE(StampInfo, void)
public:
    StampInfo() = default;

    Engine::Ref<Engine::TMP_FontAsset> font;
    // When set, the text's shared font material.
    Engine::Ref<Engine::Material> material;
    float fontSize = 36.0f;
    // Seconds of the rise and grow.
    float riseTime = 0.25f;
    // Seconds of the fade; 0 or less: no fade.
    float fadeTime = 1.0f;
    // World units the stamp rises.
    float riseDistance = 100.0f;
    int32_t sortingOrder = 1000;
    // A sorting layer name.
    Engine::String sortingLayer;

    // A new record with every field's value.
    std::shared_ptr<StampInfo> Copy() const;
};

} // namespace DM
