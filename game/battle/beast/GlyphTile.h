#pragma once
// GlyphTile: the glyph a beast tile carries. Cores and scales with the same
// glyph form a group on an arcane beast; destroying the glyph tile takes its
// tile out of its group.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/ArcaneGlyphsData.h"

namespace DM {

class GlyphTile : public Engine::MonoBehaviour {
    ENGINE_TYPE(GlyphTile, MonoBehaviour)
public:
    GlyphTile() = default;

    // Raised by Destroy just before the component goes.
    Engine::Action<Engine::Ref<GlyphTile>> onDestroyed;

    // Serialized.
    Engine::Ref<ArcaneGlyphsData> glyphsData;
    Engine::String glyphKey;

    // The glyph data's first entry with glyphKey, looked up once; null when
    // there is none.
    std::shared_ptr<GlyphData> glyph();

    // Announces the glyph's end, then destroys this component (the tile and
    // its part stay).
    void Destroy();

private:
    std::shared_ptr<GlyphData> glyph_;
    bool glyphResolved_ = false;
};

} // namespace DM
