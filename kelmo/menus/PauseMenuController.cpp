#include "kelmo/menus/PauseMenuController.h"

#include "engine/core/Exceptions.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(PauseMenuController, "Kelmo") {}

Engine::Task<UnpauseType> PauseMenuController::ResolvePause(bool) {
    return Engine::FromException<UnpauseType>(Engine::NotImplementedException("The pause menu is not built yet."));
}

} // namespace Kelmo
