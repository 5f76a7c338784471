#pragma once
// BeastElement: a beast's element, with its display texts and icons; the
// element type picks the biome's appearance and the fight's music parameter.
#include <cstdint>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/String.h"
#include "engine/render/Sprite.h"

namespace DM {

// 0 is none; a biome holds a beast appearance for each of 1 to 4.
enum class BeastElementType : int32_t {
    None = 0,
    Fire = 1,
    Water = 2,
    Earth = 3,
    Air = 4,
};

class BeastElement : public Engine::ScriptableObject {
    ENGINE_TYPE(BeastElement, ScriptableObject)
public:
    // Display
    Engine::String displayName;
    Engine::String description;
    BeastElementType elementType = BeastElementType::None;
    Engine::Ref<Engine::Sprite> icon;
    Engine::Ref<Engine::Sprite> smallIcon;
};

} // namespace DM
