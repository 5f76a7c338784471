#pragma once
// Textures hold their size and sampling settings only; no pixels exist here.
//   Texture        the base: width, height, filter and wrap modes
//   Texture2D      an image asset ({ "width": 256, "height": 128 } in content)
//   RenderTexture  a target a camera renders into (width, height, depth
//                  buffer bits, format); Create/Release only track the state
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"

namespace Engine {

class AssetLoadContext;

// Values as the engine numbers them.
enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };
enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7, ARGBFloat = 11 };

class Texture : public Object {
    ENGINE_TYPE(Texture, Object)
public:
    int32_t width() const noexcept { return m_Width; }
    void width(int32_t value);
    int32_t height() const noexcept { return m_Height; }
    void height(int32_t value);
    FilterMode filterMode() const noexcept { return m_FilterMode; }
    void filterMode(FilterMode value) { m_FilterMode = value; }
    TextureWrapMode wrapMode() const noexcept { return m_WrapMode; }
    void wrapMode(TextureWrapMode value) { m_WrapMode = value; }

protected:
    Texture() = default;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    FilterMode m_FilterMode = FilterMode::Bilinear;
    TextureWrapMode m_WrapMode = TextureWrapMode::Repeat;
};

class Texture2D final : public Texture {
    ENGINE_TYPE(Texture2D, Texture)
public:
    Texture2D() = default;
    // Sizes below 1 are an ArgumentException.
    static std::shared_ptr<Texture2D> New(int32_t width, int32_t height);

    // The asset-kind loader of textures.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);
};

class RenderTexture final : public Texture {
    ENGINE_TYPE(RenderTexture, Texture)
public:
    RenderTexture() = default;
    // Sizes below 1, or a depth other than 0, 16, 24 or 32, are an ArgumentException.
    static std::shared_ptr<RenderTexture> New(int32_t width, int32_t height, int32_t depth,
                                              RenderTextureFormat format = RenderTextureFormat::Default);

    int32_t depth() const noexcept { return m_Depth; }
    void depth(int32_t value);
    RenderTextureFormat format() const noexcept { return m_Format; }
    void format(RenderTextureFormat value) { m_Format = value; }

    // Made on the device (here: marked so); the first camera render would create it too.
    bool Create();
    void Release() { created_ = false; }
    bool IsCreated() const noexcept { return created_; }

private:
    int32_t m_Depth = 24;
    RenderTextureFormat m_Format = RenderTextureFormat::Default;
    bool created_ = false;
};

} // namespace Engine
