#pragma once
// What the sound system throws for a path its project does not have.
#include "engine/core/Exceptions.h"

namespace Engine {

ENGINE_DECLARE_EXCEPTION(EventNotFoundException, Exception, "The sound event was not found.")
ENGINE_DECLARE_EXCEPTION(BusNotFoundException, Exception, "The sound bus was not found.")

} // namespace Engine
