#pragma once
// DebugTool: one developer tool of the debug menu. Pressing its button runs
// Execute; a toggle tool then stays active, and the menu calls its Update
// every frame (with the input service disabled and the cursor showing) until
// the player cancels it, presses another tool or the menu closes. Tools ask
// the player for numbers and choices through the menu's popups.
//
// Tools are shared objects (std::make_shared), so a subclass may have
// asynchronous members.
#include "engine/core/Ref.h"
#include "engine/core/Shared.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"

namespace DM {

class DebugToolViewController;

class DebugTool : public Engine::Shared {
public:
    explicit DebugTool(Engine::Ref<DebugToolViewController> controller) : controller(std::move(controller)) {}
    ~DebugTool() override = default;

    // The menu that shows the tool.
    Engine::Ref<DebugToolViewController> controller;

    // The label of the tool's button.
    virtual Engine::String name() const = 0;
    // Whether the tool stays active after Execute.
    virtual bool isToggle() const = 0;
    // Runs the tool.
    virtual void Execute() {}
    // Per-frame work while the tool is active.
    virtual void Update() {}

    // The menu's cursor position in the world (the mouse, or the gamepad cursor).
    Engine::Vector2 cursorPosition() const;
    // Whether the menu's click action triggered this frame.
    bool IsClicked() const;
    // Only with the mouse as the current input: whether the pointer is over the UI.
    bool IsMouseOverUI() const;
};

} // namespace DM
