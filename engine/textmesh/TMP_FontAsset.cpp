/*
 * Registers the font's two layout metrics and its material slot as named fields of the engine
 * type.
 */
#include "engine/textmesh/TMP_FontAsset.h"

#include "engine/render/Material.h"

namespace Engine {

ENGINE_DEFINE_TYPE(TMP_FontAsset, "Engine") {
    type.Field("characterAdvance", &TMP_FontAsset::characterAdvance);
    type.Field("lineHeight", &TMP_FontAsset::lineHeight);
    type.Field("material", &TMP_FontAsset::material);
}

} // namespace Engine
