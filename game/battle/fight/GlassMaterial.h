#pragma once
// GlassMaterial: the gloss values of a glass tile, written into the tile's
// shader block. Every update draws a new gloss phase, so neighbouring tiles
// never shine in step.
#include <cstdint>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace DM {

class Tile;

class GlassMaterial : public Engine::MonoBehaviour {
    ENGINE_TYPE(GlassMaterial, MonoBehaviour)
public:
    static int32_t GlossTiltID();
    static int32_t GlossPhaseID();

    GlassMaterial() = default;

    // Serialized: the tilt follows the tile's draw order unless turned off.
    bool autoTilt = true;
    float glossTilt = 0.0f;

    // The Tile of this object, cached once found.
    Engine::Ref<Tile> tile();

    // Tilt and a fresh phase in 0..6.28 into the tile's shaders, applied.
    // Nothing without a tile or its shaders.
    void UpdateMaterial();

    // Editor hooks.
    void Reset() { UpdateMaterial(); }
    void OnValidate() { UpdateMaterial(); }

protected:
    void Awake() override { UpdateMaterial(); }

private:
    Engine::Ref<Tile> tile_;
};

} // namespace DM
