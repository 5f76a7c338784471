#pragma once
// UVMaterial: writes a texture, UV tiling, offset and rotation into its
// renderer's property block, so objects sharing a material can differ. With
// uniformScale the tiling follows the scale and the flips; without it the
// scale and the flips are read back from the tiling.
#include <cstdint>
#include <optional>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Texture.h"

namespace DM {

class UVMaterial : public Engine::MonoBehaviour {
    ENGINE_TYPE(UVMaterial, MonoBehaviour)
public:
    // The shader's property identifiers, made once.
    static int32_t MainTexID();
    static int32_t RotationID();
    static int32_t TilingID();
    static int32_t OffsetID();

    UVMaterial() = default;

    // Serialized.
    Engine::Ref<Engine::Texture> texture;
    bool uniformScale = false;
    float scale = 0.0f;
    bool flipX = false;
    bool flipY = false;
    Engine::Vector2 tiling{1.0f, 1.0f};
    Engine::Vector2 offset;
    float rotation = 0.0f;

    // The block, created on first request.
    Engine::MaterialPropertyBlock& matBlock();

    // Brings the settings in line, then writes them to the renderer's block
    // (nothing without a renderer).
    virtual void UpdateMaterial();
    // Keeps the uniform and the free settings in line.
    void UpdateMath();

    // Editor hooks.
    void Reset() { UpdateMaterial(); }
    void OnValidate() { UpdateMaterial(); }

protected:
    void Awake() override { UpdateMaterial(); }

private:
    std::optional<Engine::MaterialPropertyBlock> matBlock_;
};

} // namespace DM
