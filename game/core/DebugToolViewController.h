#pragma once
// DebugToolViewController: the debug menu, on the root of the menu's prefab.
// The scene's owner instantiates the prefab on its debug key, hands it its
// tools through Initialize and destroys it on the next press.
//
// One button per tool. A plain tool runs once per press. A toggle tool stays
// active after it ran: the menu then holds exactly one disable request on the
// input service, shows its cursor and calls the tool's Update every frame,
// until the cancel action (while the cursor shows), another tool's press or
// the menu's destruction ends it. Tools ask through the value and choice
// popups, which open at the mouse (or at the screen centre with a gamepad)
// and answer with a promise.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/input/InputAction.h"
#include "engine/promise/Promise.h"
#include "game/core/DebugTool.h"

namespace Engine {
class Canvas;
class Transform;
} // namespace Engine
namespace Kelmo {
class KelmoInput;
class ToggleButtonGroup;
} // namespace Kelmo

namespace DM {

class DebugToolChoicePopup;
class DebugToolValuePopup;
class DebugToolView;

class DebugToolViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(DebugToolViewController, Engine::MonoBehaviour)
public:
    // Focus priority of the tool buttons (below both popups).
    static constexpr int32_t FocusPriority = 999;

    DebugToolViewController() = default;

    // Serialized.
    // The template tool button inside the menu (hidden on wake).
    Engine::Ref<DebugToolView> buttonPrefab;
    Engine::Ref<Engine::Transform> buttonParent;
    Engine::Ref<DebugToolValuePopup> valuePopup;
    Engine::Ref<DebugToolChoicePopup> choicePopup;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    // Its game object is the cursor shown while a toggle tool is active.
    Engine::Ref<Engine::Component> cursor;
    std::shared_ptr<Engine::InputAction> clickAction = std::make_shared<Engine::InputAction>();
    std::shared_ptr<Engine::InputAction> cancelAction = std::make_shared<Engine::InputAction>();

    // The canvas on this object, taken on wake.
    Engine::Ref<Engine::Canvas> canvas;
    // One button per tool, in the order of Initialize.
    Engine::List<Engine::Ref<DebugToolView>> toolViews;
    // The active toggle tool, or none.
    std::shared_ptr<DebugTool> activeTool;

    // Makes one button per tool, in order, and asks for focus.
    void Initialize(const std::vector<std::shared_ptr<DebugTool>>& tools);

    // Whether the click action triggered this frame.
    bool IsClicked() const;
    // The mouse in the world (on the plane z = 0 before the main camera)
    // while the mouse is the current input, else the cursor's position.
    Engine::Vector2 cursorPosition() const;

    std::shared_ptr<Engine::Promise<int32_t>> ShowValuePopup();
    // Resolved with the index of the chosen entry.
    std::shared_ptr<Engine::Promise<int32_t>> ShowChoicePopup(const std::vector<Engine::String>& choices);

    void OnToolViewClicked(Engine::Ref<DebugToolView> view);
    void OnToolViewToggled(Engine::Ref<DebugToolView> view, bool isOn);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Where the popup on this transform opens (the window's anchored position).
    Engine::Vector2 PopupPosition(Engine::Transform* popup) const;
    void EndActiveTool();

    // The input service holding this menu's disable request, while it holds one.
    Engine::Ref<Kelmo::KelmoInput> disabledInput_;
};

} // namespace DM
