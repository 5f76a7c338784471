#pragma once
// PauseMenuController: the pause menu's controller.
//
// Declared ahead for the orbit demo, its first user: only the flag that says
// a pause runs and the pause flow's signature are here. The menu itself (its
// view, buttons, the flow of ResolvePause, and the toolbox's GetPauseMenu and
// isPaused) is built with the pause menu; until then ResolvePause fails with
// NotImplementedException.
#include <cstdint>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"

namespace Kelmo {

enum class UnpauseType : int32_t { None = 0, Resume = 1, Leave = 2 };

class PauseMenuController : public Engine::MonoBehaviour {
    ENGINE_TYPE(PauseMenuController, Engine::MonoBehaviour)
public:
    PauseMenuController() = default;

    // Set while a pause runs.
    static inline bool isActive = false;

    // Runs one pause and yields how it ended.
    Engine::Task<UnpauseType> ResolvePause(bool hasUnsavedChanges);
};

} // namespace Kelmo
