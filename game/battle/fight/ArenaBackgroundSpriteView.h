#pragma once
// ArenaBackgroundSpriteView: shows one sprite of a brush, chosen at random.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/fight/ArenaBackgroundBrushDefinition.h"

namespace DM {

class ArenaBackgroundSpriteView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ArenaBackgroundSpriteView, MonoBehaviour)
public:
    ArenaBackgroundSpriteView() = default;

    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;

    // Gives the renderer the brush's sprite at an index drawn uniformly from
    // [0, number of sprites). A brush without sprites is an
    // IndexOutOfRangeException and the sprite stays as it was.
    void Initialize(const Engine::Ref<ArenaBackgroundBrushDefinition>& brush);
};

} // namespace DM
