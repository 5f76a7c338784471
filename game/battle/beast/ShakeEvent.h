#pragma once
// ShakeEvent: a named camera shake of a beast, played by animation events.
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"
#include "game/core/ShakeDefinition.h"

namespace DM {

class ShakeEvent {
    ENGINE_TYPE(ShakeEvent, void)
public:
    Engine::String name;
    Engine::Ref<ShakeDefinition> shake;
    float intensity = 1.0f;
};

} // namespace DM
