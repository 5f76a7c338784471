/*
 * Registers the glyph table and searches it in list order, so the first of two equal ids wins.
 */
#include "game/data/ArcaneGlyphsData.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(GlyphData, "DM") {
    type.Field("id", &GlyphData::id);
    type.Field("sprite", &GlyphData::sprite);
}

ENGINE_DEFINE_TYPE(ArcaneGlyphsData, "DM") { type.Field("glyphs", &ArcaneGlyphsData::glyphs); }

std::shared_ptr<GlyphData> ArcaneGlyphsData::GetGlyph(const Engine::String& id) const {
    for (const auto& glyph : glyphs) {
        // Thrown only for a null entry standing before the match; later ones are not reached.
        if (!glyph) throw Engine::NullReferenceException("The glyph table has an empty entry.");
        if (glyph->id == id) return glyph;
    }
    return nullptr;
}

} // namespace DM
