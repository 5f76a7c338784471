#pragma once
// UIInputModule: turns pointer and navigation input into UI events. It sits
// on the event system's object; input drivers (the input system bridge, the
// runner's scripts, tests) call it, and each call dispatches at once:
//   PointerMove     raycasts at the new position, then exit/enter along the
//                   hierarchy (exit from the old object up to the common
//                   ancestor, enter from the new object up to it), then drags;
//   PointerDown     selection tracking (the selection is cleared when the
//                   pressed object would not take it), OnPointerDown up the
//                   hierarchy, the click and drag targets, OnInitializePotentialDrag;
//   PointerUp       OnPointerUp on the pressed object, OnPointerClick when
//                   released over the object that would take the click,
//                   OnDrop and OnEndDrag after a drag;
//   PointerScroll   OnScroll up the hierarchy;
//   Move/Submit/Cancel  the navigation events to the selected object.
// A drag begins once a pressed pointer has moved pixelDragThreshold pixels.
// Process (each frame, from the event system) repeats the raycast of every
// known pointer so enter/exit follow UI that moved under a resting pointer.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/List.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class EventSystem;

class UIInputModule : public UIBehaviour {
    ENGINE_TYPE(UIInputModule, UIBehaviour)
public:
    static constexpr int32_t kMouseId = -1;
    using InputButton = PointerEventData::InputButton;

    UIInputModule() = default;

    void PointerMove(Vector2 position, int32_t pointerId = kMouseId);
    void PointerDown(InputButton button = InputButton::Left, int32_t pointerId = kMouseId);
    void PointerUp(InputButton button = InputButton::Left, int32_t pointerId = kMouseId);
    // Move there, press and release.
    void PointerClick(Vector2 position, InputButton button = InputButton::Left, int32_t pointerId = kMouseId);
    void PointerScroll(Vector2 delta, int32_t pointerId = kMouseId);
    // The pointer is gone (a lifted touch): releases what it holds and exits what it hovers.
    void PointerRemove(int32_t pointerId);

    // Navigation to the selected object; true when a handler used the event.
    bool Move(MoveDirection direction);
    bool Submit();
    bool Cancel();

    void Process();

    // The event data of a pointer's button (null when the pointer is unknown).
    PointerEventData* GetPointerData(int32_t pointerId, InputButton button = InputButton::Left) const;
    bool IsPointerOverGameObject(int32_t pointerId) const;

private:
    struct Pointer {
        std::shared_ptr<PointerEventData> buttons[3];
        bool pressed[3] = {false, false, false};
    };

    EventSystem* eventSystem() const;
    Pointer& GetPointer(int32_t pointerId);
    void Raycast(Pointer& p);
    void HandlePointerExitAndEnter(PointerEventData& data, const Ref<GameObject>& newEnterTarget);
    void ProcessPress(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);
    void ProcessDrag(PointerEventData& data);
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);

    std::map<int32_t, Pointer> pointers_;
    List<RaycastResult> raycastResults_;
};

} // namespace Engine
