/*
 * Builds sprites from code or from content and works out their local box. Create and LoadAsset
 * both have the fields filled before they run Validate, and report bad values as different
 * exception types. textureHold_ owns the texture beside the m_Texture reference, so it has to be
 * renewed wherever m_Texture is set.
 */
#include "engine/render/Sprite.h"

#include <cmath>

#include "engine/assets/AssetKinds.h"
#include "engine/assets/ContentException.h"
#include "engine/render/AssetLoading.h"

namespace Engine {

ENGINE_DEFINE_TYPE(Sprite, "Engine") {
    type.Field("texture", &Sprite::m_Texture, FieldAccess::Private);
    type.Field("rect", &Sprite::m_Rect, FieldAccess::Private);
    type.Field("pivot", &Sprite::m_Pivot, FieldAccess::Private);
    type.Field("pixelsPerUnit", &Sprite::m_PixelsToUnits, FieldAccess::Private);
    type.Field("border", &Sprite::m_Border, FieldAccess::Private);
    type.AfterRead(&Sprite::AfterFieldsRead);
}

namespace {
// The comma expression runs Register during static initialisation; the constant exists for that
// side effect.
[[maybe_unused]] const bool kSpriteKind = (AssetKinds::Register<Sprite>(&Sprite::LoadAsset), true);
}

std::shared_ptr<Sprite> Sprite::Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit,
                                       Vector4 border) {
    auto made = std::make_shared<Sprite>();
    made->name("");
    made->m_Texture = texture;
    made->textureHold_ = texture.lock();
    made->m_Rect = rect;
    made->m_Pivot = pivot;
    made->m_PixelsToUnits = pixelsPerUnit;
    made->m_Border = border;
    made->Validate("Sprite.Create");
    return made;
}

Ref<Texture2D> Sprite::texture() const { return m_Texture; }

Bounds Sprite::bounds() const {
    Vector2 size{m_Rect.width() / m_PixelsToUnits, m_Rect.height() / m_PixelsToUnits};
    // A 64 by 32 rect at 100 pixels per unit is 0.64 by 0.32 units. Pivot (0, 0) puts the centre
    // at (0.32, 0.16), pivot (0.5, 0.5) puts it at the origin.
    Vector2 center{(0.5f - m_Pivot.x) * size.x, (0.5f - m_Pivot.y) * size.y};
    return Bounds(Vector3(center.x, center.y, 0.0f), Vector3(size.x, size.y, 0.0f));
}

void Sprite::Validate(const String& source) const {
    // The negated comparison also rejects NaN, which x <= 0 would let through; infinity needs the
    // isfinite test.
    if (!(m_PixelsToUnits > 0.0f) || !std::isfinite(m_PixelsToUnits)) {
        throw ArgumentException(source + ": a sprite's pixelsPerUnit must be above 0.");
    }
    if (!(m_Rect.width() > 0.0f) || !(m_Rect.height() > 0.0f)) {
        throw ArgumentException(source + ": a sprite's rect must have a positive width and height.");
    }
    if (Texture2D* t = m_Texture.get()) {
        if (m_Rect.xMin() < 0.0f || m_Rect.yMin() < 0.0f || m_Rect.xMax() > static_cast<float>(t->width()) ||
            m_Rect.yMax() > static_cast<float>(t->height())) {
            throw ArgumentException(source + ": a sprite's rect must lie inside its texture.");
        }
    }
}

void Sprite::AfterFieldsRead() { textureHold_ = m_Texture.lock(); }

std::shared_ptr<Object> Sprite::LoadAsset(AssetLoadContext& context) {
    auto made = Detail::LoadRegisteredAsset<Sprite>(context);
    try {
        made->Validate(context.source());
    } catch (const ArgumentException& e) {
        // Turns the argument error into a content error and adds the asset's address, so the bad
        // entry can be found.
        throw ContentException(String(e.Message()) + " (asset '" + context.entry().address + "')");
    }
    return made;
}

} // namespace Engine
