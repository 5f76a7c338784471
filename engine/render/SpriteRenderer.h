#pragma once
// SpriteRenderer: draws a sprite tinted by a colour, optionally mirrored.
// size is the drawn size in local units for the Sliced and Tiled draw modes;
// in Simple mode it follows the sprite (and setting it has no effect there).
// Bounds come from the sprite (empty at the object's position without one).
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace Engine {

// Values as the engine numbers them.
enum class SpriteDrawMode { Simple = 0, Sliced = 1, Tiled = 2 };

class SpriteRenderer final : public Renderer {
    ENGINE_TYPE(SpriteRenderer, Renderer)
public:
    SpriteRenderer() = default;

    Ref<Sprite> sprite() const noexcept { return m_Sprite; }
    void sprite(const Ref<Sprite>& value);
    Color color() const noexcept { return m_Color; }
    void color(Color value) { m_Color = value; }
    bool flipX() const noexcept { return m_FlipX; }
    void flipX(bool value) { m_FlipX = value; }
    bool flipY() const noexcept { return m_FlipY; }
    void flipY(bool value) { m_FlipY = value; }
    SpriteDrawMode drawMode() const noexcept { return m_DrawMode; }
    void drawMode(SpriteDrawMode value) { m_DrawMode = value; }
    Vector2 size() const;
    void size(Vector2 value);

    Bounds bounds() const override;
    Bounds localBounds() const override;

private:
    void AfterFieldsRead();

    Ref<Sprite> m_Sprite;
    std::shared_ptr<Sprite> held_;
    Color m_Color = Color::white();
    bool m_FlipX = false;
    bool m_FlipY = false;
    SpriteDrawMode m_DrawMode = SpriteDrawMode::Simple;
    Vector2 m_Size{1.0f, 1.0f};
};

} // namespace Engine
