#pragma once
// Sprite: a rectangle of a texture with a pivot, drawn at pixelsPerUnit
// pixels per world unit. An asset kind; its content file:
//   { "texture": "textures/atlas", "rect": { "x": 0, "y": 0, "width": 64, "height": 32 },
//     "pivot": { "x": 0.5, "y": 0.5 }, "pixelsPerUnit": 100 }
// "pivot" is normalised (0..1 over the rect); pivot() reports it in pixels,
// as the engine does. A sprite without a texture is allowed (nothing is drawn).
#include <memory>

#include "engine/core/Bounds.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

namespace Engine {

class AssetLoadContext;

class Sprite final : public Object {
    ENGINE_TYPE(Sprite, Object)
public:
    Sprite() = default;

    // `pivot` is normalised; pixelsPerUnit must be above 0 and the rect must
    // have a positive size (ArgumentException otherwise).
    static std::shared_ptr<Sprite> Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f, Vector4 border = Vector4());

    Ref<Texture2D> texture() const;
    Rect rect() const noexcept { return m_Rect; }
    Rect textureRect() const noexcept { return m_Rect; }
    // In pixels from the rect's bottom-left corner.
    Vector2 pivot() const noexcept { return {m_Pivot.x * m_Rect.width(), m_Pivot.y * m_Rect.height()}; }
    Vector2 normalizedPivot() const noexcept { return m_Pivot; }
    float pixelsPerUnit() const noexcept { return m_PixelsToUnits; }
    Vector4 border() const noexcept { return m_Border; }
    // Local bounds in world units: the rect around the pivot, depth 0.
    Bounds bounds() const;

    // The asset-kind loader of sprites.
    static std::shared_ptr<Object> LoadAsset(AssetLoadContext& context);

private:
    void Validate(const String& source) const;
    void AfterFieldsRead();

    Ref<Texture2D> m_Texture;
    std::shared_ptr<Texture2D> textureHold_;
    Rect m_Rect;
    Vector2 m_Pivot{0.5f, 0.5f};
    float m_PixelsToUnits = 100.0f;
    Vector4 m_Border;
};

} // namespace Engine
