#pragma once
// SceneTransitionException: a scene transition cancelled by a newer one at one
// of its two checkpoints (after the overlay opened, after the scene loaded).
#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DECLARE_EXCEPTION(SceneTransitionException, ::Engine::Exception, "The scene transition was cancelled.")

} // namespace DM
