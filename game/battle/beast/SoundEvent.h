#pragma once
// SoundEvent: a named sound of a beast; animation events and thorns play it
// by name.
#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace DM {

class SoundEvent {
    ENGINE_TYPE(SoundEvent, void)
public:
    Engine::String name;
    // The sound event path played as a one-shot.
    Engine::String eventId;
};

} // namespace DM
