/*
 * Implements the event data members that need the full event system and raycaster types. Lookups
 * go through Ref handles and fall back to an empty or null result when the target is gone.
 */
#include "engine/ui/EventData.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

bool RaycastResult::isValid() const { return module && gameObject; }

BaseEventData::BaseEventData(EventSystem* eventSystem) : eventSystem_(eventSystem ? Ref<EventSystem>(eventSystem) : Ref<EventSystem>()) {}

BaseEventData::BaseEventData(const Ref<EventSystem>& eventSystem) : eventSystem_(eventSystem) {}

Ref<GameObject> BaseEventData::selectedObject() const {
    EventSystem* es = eventSystem_.get();
    return es ? es->currentSelectedGameObject() : Ref<GameObject>();
}

void BaseEventData::selectedObject(const Ref<GameObject>& value) {
    if (EventSystem* es = eventSystem_.get()) es->SetSelectedGameObject(value, this);
}

UIInputModule* BaseEventData::currentInputModule() const {
    EventSystem* es = eventSystem_.get();
    return es ? es->currentInputModule() : nullptr;
}

void PointerEventData::pointerPress(const Ref<GameObject>& value) {
    // Setting the same press again must not overwrite lastPress_. Refs that compare equal can
    // still differ in wasSet, and that counts as a change.
    if (pointerPress_ == value && pointerPress_.wasSet() == value.wasSet()) return;
    // Pressing A and then setting an empty ref leaves A as the last press.
    lastPress_ = pointerPress_;
    pointerPress_ = value;
}

Camera* PointerEventData::enterEventCamera() const {
    BaseRaycaster* module = pointerCurrentRaycast_.module.get();
    return module ? module->eventCamera() : nullptr;
}

Camera* PointerEventData::pressEventCamera() const {
    // Uses the raycast stored for the press, independent of the current one.
    BaseRaycaster* module = pointerPressRaycast_.module.get();
    return module ? module->eventCamera() : nullptr;
}

} // namespace Engine
