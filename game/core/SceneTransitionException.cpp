/*
 * Defines the exception type that marks a superseded scene transition.
 */
#include "game/core/SceneTransitionException.h"

namespace DM {
ENGINE_DEFINE_EXCEPTION(SceneTransitionException, ::Engine::Exception)
} // namespace DM
