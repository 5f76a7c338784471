/*
 * Settles the UV settings and then copies them into a property block that goes to the renderer.
 * UpdateMaterial is the common entry for awake, reset and validation; it calls UpdateMath first,
 * so the tiling it writes already agrees with the scale and the flips. The block is kept in the
 * component and reused by later updates.
 */
#include "game/battle/fight/UVMaterial.h"

#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Vector4.h"

namespace DM {

ENGINE_DEFINE_TYPE(UVMaterial, "DM") {
    type.Field("texture", &UVMaterial::texture);
    type.Field("uniformScale", &UVMaterial::uniformScale);
    type.Field("scale", &UVMaterial::scale);
    type.Field("flipX", &UVMaterial::flipX);
    type.Field("flipY", &UVMaterial::flipY);
    type.Field("tiling", &UVMaterial::tiling);
    type.Field("offset", &UVMaterial::offset);
    type.Field("rotation", &UVMaterial::rotation);
}

int32_t UVMaterial::MainTexID() {
    // The static local asks for the identifier on the first call only.
    static const int32_t id = Engine::Shader::PropertyToID("_MainTex");
    return id;
}

int32_t UVMaterial::RotationID() {
    static const int32_t id = Engine::Shader::PropertyToID("_UVRotation");
    return id;
}

int32_t UVMaterial::TilingID() {
    static const int32_t id = Engine::Shader::PropertyToID("_UVTiling");
    return id;
}

int32_t UVMaterial::OffsetID() {
    static const int32_t id = Engine::Shader::PropertyToID("_UVOffset");
    return id;
}

Engine::MaterialPropertyBlock& UVMaterial::matBlock() {
    if (!matBlock_) matBlock_.emplace();
    return *matBlock_;
}

void UVMaterial::UpdateMath() {
    if (uniformScale) {
        const float sx = flipX ? -1.0f : 1.0f;
        const float sy = flipY ? -1.0f : 1.0f;
        // With scale 0.25 and only flipX set, the tiling becomes (-0.75, 0.75).
        tiling = Engine::Vector2(sx * (1.0f - scale), sy * (1.0f - scale));
    } else {
        // Only x feeds the scale: a tiling of (-0.5, 2) gives scale 0.5, flipX true and flipY
        // false, and the tiling itself stays as set.
        scale = 1.0f - std::fabs(tiling.x);
        flipX = tiling.x < 0.0f;
        flipY = tiling.y < 0.0f;
    }
}

void UVMaterial::UpdateMaterial() {
    UpdateMath();
    Engine::Ref<Engine::Renderer> renderer = GetComponent<Engine::Renderer>();
    if (!renderer) return;
    Engine::MaterialPropertyBlock& block = matBlock();
    if (texture) block.SetTexture(MainTexID(), texture);
    block.SetFloat(RotationID(), rotation);
    block.SetVector(TilingID(), Engine::Vector4(tiling.x, tiling.y, 0.0f, 0.0f));
    block.SetVector(OffsetID(), Engine::Vector4(offset.x, offset.y, 0.0f, 0.0f));
    renderer->SetPropertyBlock(block);
}

} // namespace DM
