#pragma once
// EventSystem: the current selection and the pointer raycasts of the UI.
//
// The first enabled event system is `current` (setting current moves one to
// the front). SetSelectedGameObject deselects the old object (OnDeselect)
// and selects the new one (OnSelect) synchronously, in that order; selecting
// again from inside those handlers is refused with an error. While it is
// current, its UIInputModule (on the same object) refreshes pointer hovering
// every frame in Update (loop step 4).
#include <cstdint>
#include <memory>

#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class GameObject;
class UIInputModule;

class EventSystem : public UIBehaviour {
    ENGINE_TYPE(EventSystem, UIBehaviour)
public:
    EventSystem() = default;

    static EventSystem* current();
    static void current(EventSystem* value);

    const Ref<GameObject>& currentSelectedGameObject() const noexcept { return m_CurrentSelected; }
    const Ref<GameObject>& firstSelectedGameObject() const noexcept { return m_FirstSelected; }
    void firstSelectedGameObject(const Ref<GameObject>& value) { m_FirstSelected = value; }
    bool sendNavigationEvents() const noexcept { return m_sendNavigationEvents; }
    void sendNavigationEvents(bool value) { m_sendNavigationEvents = value; }
    // Pixels a pressed pointer moves before a drag begins.
    int32_t pixelDragThreshold() const noexcept { return m_DragThreshold; }
    void pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    // True while a selection change is delivering its events.
    bool alreadySelecting() const noexcept { return m_SelectionGuard; }

    void SetSelectedGameObject(const Ref<GameObject>& selected);
    void SetSelectedGameObject(const Ref<GameObject>& selected, BaseEventData* pointer);

    // Every enabled raycaster's hits at eventData's position, front first.
    void RaycastAll(PointerEventData& eventData, List<RaycastResult>& raycastResults);
    // A pointer of the input module is over a UI object (-1: the mouse).
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;

    UIInputModule* currentInputModule() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    Ref<GameObject> m_FirstSelected;
    bool m_sendNavigationEvents = true;
    int32_t m_DragThreshold = 10;

private:
    Ref<GameObject> m_CurrentSelected;
    bool m_SelectionGuard = false;
    std::unique_ptr<BaseEventData> m_DummyData;
};

} // namespace Engine
