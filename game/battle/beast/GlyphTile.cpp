#include "game/battle/beast/GlyphTile.h"

namespace DM {

ENGINE_DEFINE_TYPE(GlyphTile, "DM") {
    type.Field("glyphsData", &GlyphTile::glyphsData);
    type.Field("glyphKey", &GlyphTile::glyphKey);
}

std::shared_ptr<GlyphData> GlyphTile::glyph() {
    if (!glyphResolved_) {
        glyph_ = glyphsData ? glyphsData->GetGlyph(glyphKey) : nullptr;
        // A missing data asset may still be assigned later; only a found entry is kept.
        glyphResolved_ = static_cast<bool>(glyph_);
    }
    return glyph_;
}

void GlyphTile::Destroy() {
    onDestroyed.Invoke(Engine::Ref<GlyphTile>(this));
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(Engine::Ref<GlyphTile>(this)));
}

} // namespace DM
