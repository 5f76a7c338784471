#include "game/core/DebugTool.h"

#include "game/core/DebugToolViewController.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"

namespace DM {

using namespace Engine;

Vector2 DebugTool::cursorPosition() const { return controller->cursorPosition(); }

bool DebugTool::IsClicked() const { return controller->IsClicked(); }

bool DebugTool::IsMouseOverUI() const {
    if (!Kelmo::PlatformState::isUsingMouse()) return false;
    // The service reports no current pointer while the pointer rests on the UI.
    return !Kelmo::KelmoInput::I->currentPointer().has_value();
}

} // namespace DM
