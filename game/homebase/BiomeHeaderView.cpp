/*
 * Writes a biome's display name into the header; a missing biome throws before the label is
 * touched, leaving the old title.
 */
#include "game/homebase/BiomeHeaderView.h"

#include "engine/core/Exceptions.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(BiomeHeaderView, "DM") { type.Field("text", &BiomeHeaderView::text); }

void BiomeHeaderView::SetBiome(const Ref<BiomeData>& biome) {
    if (!biome) throw NullReferenceException("A biome header needs a biome.");
    text->SetString(biome->displayName);
}

} // namespace DM
