#pragma once
// TMP_FontAsset: a font of the text component. Nothing is rasterised, so a
// font is its name, its material slot and the fixed-advance metrics of the
// text layout: every character advances `characterAdvance` em and lines are
// `lineHeight` em apart.
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace Engine {

class Material;

class TMP_FontAsset : public Object {
    ENGINE_TYPE(TMP_FontAsset, Object)
public:
    TMP_FontAsset() = default;

    float characterAdvance = 0.5f;
    float lineHeight = 1.2f;
    // The font's default material (kept for a renderer).
    Ref<Material> material;
};

} // namespace Engine
