#pragma once
// DebugToolView: the button of one debug tool. A plain tool's button springs
// back off after each press; a toggle tool's button stays on. A press raises
// onToggled (view, on state) and then, unless a toggle tool's button is now
// off, onClicked, so the menu first switches the other buttons off and ends
// a tool that was active, then runs this one.
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/DebugTool.h"

namespace Engine {
class Text;
}
namespace Kelmo {
class ToggleButton;
}

namespace DM {

class DebugToolView : public Engine::MonoBehaviour {
    ENGINE_TYPE(DebugToolView, Engine::MonoBehaviour)
public:
    DebugToolView() = default;

    Engine::Action<Engine::Ref<DebugToolView>, bool> onToggled;
    Engine::Action<Engine::Ref<DebugToolView>> onClicked;

    // Serialized.
    Engine::Ref<Engine::Text> nameLabel;
    Engine::Ref<Kelmo::ToggleButton> toggleButton;

    // The tool this button stands for.
    const std::shared_ptr<DebugTool>& tool() const noexcept { return tool_; }
    void tool(std::shared_ptr<DebugTool> value) { tool_ = std::move(value); }

    // Stores the tool, shows its name and sets the button's mode (a push
    // button for a plain tool, a toggle for a toggle tool).
    void Initialize(std::shared_ptr<DebugTool> tool);
    // Sets the button's state without raising its callbacks.
    void SetIsOn(bool value);
    // The button's turned-on callback.
    void OnClicked();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<DebugTool> tool_;
};

} // namespace DM
