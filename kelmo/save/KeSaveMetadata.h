#pragma once
// What every save carries whatever the game: its identifiers, its number in a
// chain of saves, when it was last refreshed and its display name. Every
// member starts empty or zero; KeSaveSystem::UpdateSaveMetadata fills them.
#include <cstdint>

#include "engine/core/String.h"
#include "engine/core/TypeInfo.h"

namespace Kelmo::SaveSystem {

class KeSaveMetadata {
    ENGINE_TYPE(KeSaveMetadata, void)
public:
    // This save's identifier and the name of its file.
    Engine::String saveId;
    // Shared by a line of saves; drawn once, never copied from a predecessor.
    Engine::String lineageId;
    // Shared by a chain of saves that replace one another.
    Engine::String overwriteId;
    int32_t saveCount = 0;
    // Local time of the last refresh in 100-nanosecond ticks since 0001-01-01.
    int64_t date = 0;
    // Chosen by the game; may be null.
    Engine::String name;
};

} // namespace Kelmo::SaveSystem
