/*
 * Defines the exception type on top of the engine's base Exception, so a handler for the base
 * catches it too.
 */
#include "game/core/AssetLoadException.h"

namespace DM {
ENGINE_DEFINE_EXCEPTION(AssetLoadException, ::Engine::Exception)
} // namespace DM
