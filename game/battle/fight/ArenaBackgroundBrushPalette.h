#pragma once
// ArenaBackgroundBrushPalette: authoring data, a set of brushes for painting
// arena backgrounds (created under "Dunmarrow/Arena/Brush Palette", default
// file name "NewBrushPalette"). Nothing in the running game reads it.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "game/battle/fight/ArenaBackgroundBrushDefinition.h"

namespace DM {

class ArenaBackgroundBrushPalette : public Engine::ScriptableObject {
    ENGINE_TYPE(ArenaBackgroundBrushPalette, ScriptableObject)
public:
    ArenaBackgroundBrushPalette() = default;

    std::vector<Engine::Ref<ArenaBackgroundBrushDefinition>> brushes;
};

} // namespace DM
