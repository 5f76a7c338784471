/*
 * Writes a tilt and a random phase into the shader block of the tile on the same object. The
 * update finds the tile, then its shaders, sets both values and applies the block last; property
 * ids are looked up once and shared by all instances.
 */
#include "game/battle/fight/GlassMaterial.h"

#include "engine/core/Random.h"
#include "engine/render/Shader.h"
#include "game/battle/beast/Tile.h"
#include "game/battle/fight/BeastShaders.h"

namespace DM {

ENGINE_DEFINE_TYPE(GlassMaterial, "DM") {
    type.Requires<Tile>();
    type.Field("autoTilt", &GlassMaterial::autoTilt);
    type.Field("glossTilt", &GlassMaterial::glossTilt);
}

int32_t GlassMaterial::GlossTiltID() {
    static const int32_t id = Engine::Shader::PropertyToID("_GlossTilt");
    return id;
}

int32_t GlassMaterial::GlossPhaseID() {
    static const int32_t id = Engine::Shader::PropertyToID("_GlossPhase");
    return id;
}

Engine::Ref<Tile> GlassMaterial::tile() {
    if (!tile_) tile_ = GetComponent<Tile>();
    return tile_;
}

void GlassMaterial::UpdateMaterial() {
    Engine::Ref<Tile> owner = tile();
    if (!owner) return;
    Engine::Ref<BeastShaders> shaders = owner->shaders();
    // The tile's own reference can be null, so its object is searched before giving up.
    if (!shaders) shaders = owner->GetComponent<BeastShaders>();
    if (!shaders) return;
    // With autoTilt, a tile at draw order 3 gets tilt 3.0 and glossTilt is ignored.
    const float tilt = autoTilt ? static_cast<float>(owner->orderInLayer()) : glossTilt;
    shaders->matBlock().SetFloat(GlossTiltID(), tilt);
    shaders->matBlock().SetFloat(GlossPhaseID(), Engine::Random::Range(0.0f, 6.28f));
    shaders->ApplyMaterialBlock();
}

} // namespace DM
