#pragma once
// ArcaneGlyphsData: the glyph sprites that arcane beast tiles show, by id.
#include <memory>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"

namespace DM {

struct GlyphData {
    ENGINE_TYPE(GlyphData, void)
public:
    Engine::String id;
    Engine::Ref<Engine::Sprite> sprite;
};

class ArcaneGlyphsData : public Engine::ScriptableObject {
    ENGINE_TYPE(ArcaneGlyphsData, ScriptableObject)
public:
    std::vector<std::shared_ptr<GlyphData>> glyphs;

    // The first glyph with exactly this id, or null.
    std::shared_ptr<GlyphData> GetGlyph(const Engine::String& id) const;
};

} // namespace DM
