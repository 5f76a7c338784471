/*
 * Runs the menu of tool buttons and keeps at most one toggle tool going. Initialize builds the
 * views and subscribes to their two events; a press arrives first at OnToolViewToggled, which ends
 * a tool whose button went off, and then at OnToolViewClicked, which runs the pressed one. The
 * active tool, the input disable request and the cursor change together: OnToolViewClicked sets
 * them and EndActiveTool undoes them, so a new way of ending a tool should go through that method.
 */
#include "game/core/DebugToolViewController.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/DebugToolChoicePopup.h"
#include "game/core/DebugToolValuePopup.h"
#include "game/core/DebugToolView.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

using namespace Engine;

ENGINE_DEFINE_TYPE(DebugToolViewController, "DM") {
    type.Field("buttonPrefab", &DebugToolViewController::buttonPrefab);
    type.Field("buttonParent", &DebugToolViewController::buttonParent);
    type.Field("valuePopup", &DebugToolViewController::valuePopup);
    type.Field("choicePopup", &DebugToolViewController::choicePopup);
    type.Field("toggleButtonGroup", &DebugToolViewController::toggleButtonGroup);
    type.Field("cursor", &DebugToolViewController::cursor);
    type.Field("clickAction", &DebugToolViewController::clickAction);
    type.Field("cancelAction", &DebugToolViewController::cancelAction);
}

void DebugToolViewController::Awake() {
    // An action left out of the content never triggers rather than failing.
    if (!clickAction) clickAction = std::make_shared<InputAction>();
    if (!cancelAction) cancelAction = std::make_shared<InputAction>();
    canvas = GetComponent<Canvas>();
    buttonPrefab->gameObject()->SetActive(false);
    valuePopup->Hide();
    choicePopup->Hide();
    // Update reads this active state to decide whether the cancel action counts, so the cursor has
    // to start hidden.
    cursor->gameObject()->SetActive(false);
}

void DebugToolViewController::OnEnable() {
    clickAction->Enable();
    cancelAction->Enable();
}

void DebugToolViewController::OnDisable() {
    clickAction->Disable();
    cancelAction->Disable();
}

void DebugToolViewController::Initialize(const std::vector<std::shared_ptr<DebugTool>>& tools) {
    // The whole list is checked before the first button is made, so a null at the end throws
    // without leaving half a menu.
    for (const auto& tool : tools) {
        if (!tool) throw ArgumentNullException("The debug menu was given a null tool.");
    }
    for (const auto& tool : tools) {
        Ref<DebugToolView> view = Object::Instantiate(buttonPrefab, buttonParent.get());
        view->Initialize(tool);
        // Awake switched the template off, so the copy is activated here, once its tool, label and
        // button mode are in place.
        view->gameObject()->SetActive(true);
        view->onClicked += {this, &DebugToolViewController::OnToolViewClicked};
        view->onToggled += {this, &DebugToolViewController::OnToolViewToggled};
        toolViews.Add(view);
    }
    Kelmo::ToggleButtonGroup::RegisterPendingFocus(toggleButtonGroup, FocusPriority);
}

bool DebugToolViewController::IsClicked() const { return clickAction->triggered(); }

Vector2 DebugToolViewController::cursorPosition() const {
    if (Kelmo::PlatformState::isUsingMouse()) {
        std::shared_ptr<Mouse> mouse = Mouse::current();
        Ref<Camera> camera = Camera::main();
        // Without a mouse device or a main camera, the method falls through to the cursor's
        // transform, even while the mouse is the current input.
        if (mouse && camera) {
            // A camera at z = -10 gives a depth of 10, which lands the point on z = 0.
            const Vector2 pixels = mouse->position().ReadValue();
            // The depth of the plane z = 0 for a camera looking along z.
            const Vector3 world =
                camera->ScreenToWorldPoint(Vector3(pixels.x, pixels.y, -camera->transform()->position().z));
            return Vector2(world.x, world.y);
        }
    }
    const Vector3 position = cursor->transform()->position();
    return Vector2(position.x, position.y);
}

// Where a popup opens: with the mouse, it opens at the mouse's offset from the
// screen centre, scaled to the canvas; with any other input at the popup's own
// place. The point goes through the popup's transform to become the window's
// anchored position.
Vector2 DebugToolViewController::PopupPosition(Transform* popup) const {
    // The offset is a fraction of the screen measured from its centre, and zero means the centre
    // itself.
    Vector2 offset(0.0f, 0.0f);
    std::shared_ptr<Mouse> mouse = Mouse::current();
    if (Kelmo::PlatformState::isUsingMouse() && mouse) {
        const Vector2 pixels = mouse->position().ReadValue();
        const float width = static_cast<float>(Screen::width());
        const float height = static_cast<float>(Screen::height());
        // On a 1920 by 1080 screen, a mouse at (1440, 270) gives (0.75, 0.25) and so an offset of
        // (0.25, -0.25). With a canvas size of 1600 by 900 the local point below becomes (400,
        // -225).
        offset = Vector2(pixels.x / width, pixels.y / height) - Vector2(0.5f, 0.5f);
    }
    auto* canvasRect = dynamic_cast<RectTransform*>(canvas->transform());
    if (!canvasRect) throw NullReferenceException("The debug menu's canvas has no RectTransform.");
    const Vector2 size = canvasRect->sizeDelta();
    const Vector3 position = popup->TransformPoint(Vector3(offset.x * size.x, offset.y * size.y, 0.0f));
    return Vector2(position.x, position.y);
}

std::shared_ptr<Promise<int32_t>> DebugToolViewController::ShowValuePopup() {
    const Vector2 position = PopupPosition(valuePopup->transform());
    return valuePopup->Show(position);
}

std::shared_ptr<Promise<int32_t>> DebugToolViewController::ShowChoicePopup(const std::vector<String>& choices) {
    const Vector2 position = PopupPosition(choicePopup->transform());
    return choicePopup->Show(choices, position);
}

void DebugToolViewController::OnToolViewClicked(Ref<DebugToolView> view) {
    std::shared_ptr<DebugTool> tool = view->tool();
    // The tool runs before the menu changes its own state, so if Execute throws, the active tool
    // and the disable request stay as they were.
    tool->Execute();
    if (!tool->isToggle()) return;
    // Pressing a toggle tool while one is active (its own button pressed
    // again included) ends that one first: the menu never holds two requests.
    if (activeTool) EndActiveTool();
    activeTool = tool;
    // With no input service the tool still becomes active; disabledInput_ stays empty and
    // EndActiveTool then has no request to return.
    if (Ref<Kelmo::KelmoInput> input = Kelmo::KelmoInput::I) {
        input->AddDisableRequest();
        disabledInput_ = input;
    }
    cursor->gameObject()->SetActive(true);
}

void DebugToolViewController::OnToolViewToggled(Ref<DebugToolView> view, bool isOn) {
    // A button going on switches the others off. SetIsOn raises no event, so the other views do
    // not call back into this method, and the tool of a button switched off here has to be ended
    // explicitly.
    if (isOn) {
        for (const Ref<DebugToolView>& other : toolViews) {
            // The list can hold references that are no longer valid, and these are skipped along
            // with the pressed view.
            if (!other || other == view) continue;
            other->SetIsOn(false);
            if (activeTool && other->tool() == activeTool) EndActiveTool();
        }
        return;
    }
    // The active tool's own button went off. OnClicked in the view stops after this event for a
    // toggle tool, so the tool ends without being run again.
    if (activeTool && view->tool() == activeTool) EndActiveTool();
}

void DebugToolViewController::EndActiveTool() {
    // Clearing the tool first makes the activeTool checks of the callers fail from here on, so one
    // tool is not ended twice.
    activeTool.reset();
    // The request goes back to the service that took it.
    if (disabledInput_) disabledInput_->RemoveDisableRequest();
    disabledInput_.reset();
    cursor->gameObject()->SetActive(false);
}

void DebugToolViewController::Update() {
    if (cursor->gameObject()->activeSelf() && cancelAction->triggered()) {
        // Finds the button of the active tool among the child views; the first match is enough.
        Ref<DebugToolView> activeView;
        for (const Ref<DebugToolView>& view : GetComponentsInChildren<DebugToolView>()) {
            if (view->tool() == activeTool) {
                activeView = view;
                break;
            }
        }
        if (activeView) {
            // The button shows the tool's state: it goes off with the tool.
            activeView->SetIsOn(false);
            // SetIsOn is silent, so the change is passed on by hand, and this call is what ends
            // the tool.
            OnToolViewToggled(activeView, false);
        } else if (activeTool) {
            // No child view carries the tool, so it ends without a button to switch off.
            EndActiveTool();
        }
    }
    // Checked after the cancel handling, so a tool cancelled in this frame gets no further Update.
    if (activeTool) activeTool->Update();
}

void DebugToolViewController::OnDestroy() {
    for (const Ref<DebugToolView>& view : toolViews) {
        // A button may be destroyed before the menu is, and then there is nothing left to
        // unsubscribe from.
        if (!view) continue;
        view->onClicked -= {this, &DebugToolViewController::OnToolViewClicked};
        view->onToggled -= {this, &DebugToolViewController::OnToolViewToggled};
    }
    if (activeTool) {
        // The cursor goes with the menu; only the request needs handing back.
        activeTool.reset();
        if (disabledInput_) disabledInput_->RemoveDisableRequest();
        disabledInput_.reset();
    }
    // Withdraws the focus request made in Initialize.
    Kelmo::ToggleButtonGroup::UnregisterPendingFocus(toggleButtonGroup);
}

} // namespace DM
