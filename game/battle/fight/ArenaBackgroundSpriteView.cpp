/*
 * Hands a random sprite from a brush to the serialized renderer. Nothing here calls Initialize on
 * awake, so the renderer keeps its authored sprite until a caller supplies a brush.
 */
#include "game/battle/fight/ArenaBackgroundSpriteView.h"

#include "engine/core/Random.h"
#include "kelmo/helpers/ZeRereCollections.h"

namespace DM {

ENGINE_DEFINE_TYPE(ArenaBackgroundSpriteView, "DM") {
    type.Field("spriteRenderer", &ArenaBackgroundSpriteView::spriteRenderer);
}

void ArenaBackgroundSpriteView::Initialize(const Engine::Ref<ArenaBackgroundBrushDefinition>& brush) {
    spriteRenderer->sprite(Kelmo::ZeRere::PickRandomFromArray(brush->sprites));
}

} // namespace DM
