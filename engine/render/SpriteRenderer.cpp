/*
 * Gives a renderer a sprite and derives its drawn size and boxes from it. localBounds starts with
 * the sprite's box, resizes it outside Simple mode and then mirrors it; bounds passes the result
 * to ToWorld. held_ owns the sprite and is renewed together with m_Sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

ENGINE_DEFINE_TYPE(SpriteRenderer, "Engine") {
    type.Field("sprite", &SpriteRenderer::m_Sprite, FieldAccess::Private);
    type.Field("color", &SpriteRenderer::m_Color, FieldAccess::Private);
    type.Field("flipX", &SpriteRenderer::m_FlipX, FieldAccess::Private);
    type.Field("flipY", &SpriteRenderer::m_FlipY, FieldAccess::Private);
    type.Field("drawMode", &SpriteRenderer::m_DrawMode, FieldAccess::Private);
    type.Field("size", &SpriteRenderer::m_Size, FieldAccess::Private);
    type.AfterRead(&SpriteRenderer::AfterFieldsRead);
}

// m_Size stays as read here, while the sprite setter overwrites it.
void SpriteRenderer::AfterFieldsRead() { held_ = m_Sprite.lock(); }

void SpriteRenderer::sprite(const Ref<Sprite>& value) {
    m_Sprite = value;
    held_ = value.lock();
    // A sprite brings its own size to the modes that draw at a set size.
    if (Sprite* s = value.get()) {
        Vector3 size = s->bounds().size();
        // Done in Simple mode too, so a later switch to Sliced or Tiled starts at the sprite's
        // size. A null sprite leaves m_Size alone.
        m_Size = Vector2(size.x, size.y);
    }
}

Vector2 SpriteRenderer::size() const {
    if (m_DrawMode == SpriteDrawMode::Simple) {
        Sprite* s = m_Sprite.get();
        if (!s) return Vector2::zero();
        Vector3 size = s->bounds().size();
        return {size.x, size.y};
    }
    return m_Size;
}

void SpriteRenderer::size(Vector2 value) {
    if (m_DrawMode != SpriteDrawMode::Simple) m_Size = value;
}

Bounds SpriteRenderer::localBounds() const {
    Sprite* s = m_Sprite.get();
    if (!s) return {};
    Bounds b = s->bounds();
    if (m_DrawMode != SpriteDrawMode::Simple) {
        Vector3 full = b.size();
        // Sliced and tiled sprites stretch around the pivot.
        float sx = full.x != 0.0f ? m_Size.x / full.x : 0.0f;
        float sy = full.y != 0.0f ? m_Size.y / full.y : 0.0f;
        Vector3 c = b.center();
        // Scaling the centre keeps the pivot at the local origin: a 0.64 by 0.32 box centred at
        // (0.32, 0.16) with m_Size (1.28, 0.32) has factors 2 and 1, so its centre moves to (0.64,
        // 0.16).
        b = Bounds(Vector3(c.x * sx, c.y * sy, 0.0f), Vector3(m_Size.x, m_Size.y, 0.0f));
    }
    if (m_FlipX || m_FlipY) {
        Vector3 c = b.center();
        // Negating the centre mirrors the box about the pivot; its size does not change.
        b.center(Vector3(m_FlipX ? -c.x : c.x, m_FlipY ? -c.y : c.y, c.z));
    }
    return b;
}

Bounds SpriteRenderer::bounds() const {
    if (!m_Sprite) return Bounds(transform()->position(), Vector3::zero());
    return ToWorld(localBounds());
}

} // namespace Engine
