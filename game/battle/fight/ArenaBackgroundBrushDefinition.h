#pragma once
// ArenaBackgroundBrushDefinition: authoring data for painting arena
// backgrounds (created under "Dunmarrow/Arena/Brush", default file name
// "NewBrushDefinition"). The running game reads only its sprites, through
// the background sprite view.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace DM {

class ArenaBackgroundBrushDefinition : public Engine::ScriptableObject {
    ENGINE_TYPE(ArenaBackgroundBrushDefinition, ScriptableObject)
public:
    ArenaBackgroundBrushDefinition() = default;

    std::vector<Engine::Ref<Engine::Sprite>> sprites;
};

} // namespace DM
