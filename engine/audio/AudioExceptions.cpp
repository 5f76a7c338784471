/*
 * Supplies the definitions behind the two exception types the header declares.
 */
#include "engine/audio/AudioExceptions.h"

namespace Engine {
ENGINE_DEFINE_EXCEPTION(EventNotFoundException, Exception)
ENGINE_DEFINE_EXCEPTION(BusNotFoundException, Exception)
} // namespace Engine
