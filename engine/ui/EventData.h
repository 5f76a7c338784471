#pragma once
// The data handed to UI event handlers:
//   BaseEventData     the event system, a used flag, and the selection;
//   PointerEventData  one pointer (mouse button, pen or touch): positions, the
//                     objects it entered, pressed and drags, its raycasts;
//   AxisEventData     a navigation move;
//   RaycastResult     one hit of a raycaster.
// Event data lives as long as its owner keeps it (the input module keeps one
// per pointer and button); handlers receive it by reference.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

class BaseRaycaster;
class Camera;
class EventSystem;
class GameObject;
class UIInputModule;

// Values as the engine numbers them.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<BaseRaycaster> module;
    float distance = 0.0f;
    float index = 0.0f;
    int32_t depth = 0;
    int32_t sortingLayer = 0;
    int32_t sortingOrder = 0;
    Vector3 worldPosition;
    Vector3 worldNormal;
    Vector2 screenPosition;
    int32_t displayIndex = 0;

    // A hit of a live raycaster on a live object.
    bool isValid() const;
    void Clear() { *this = RaycastResult(); }
    bool Equals(const RaycastResult& o) const { return gameObject == o.gameObject && module == o.module && index == o.index; }
};

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* eventSystem);
    explicit BaseEventData(const Ref<EventSystem>& eventSystem);
    virtual ~BaseEventData() = default;

    bool used() const noexcept { return used_; }
    void Use() noexcept { used_ = true; }
    void Reset() noexcept { used_ = false; }

    // The event system's selected object; setting it selects through the event system.
    Ref<GameObject> selectedObject() const;
    void selectedObject(const Ref<GameObject>& value);

    const Ref<EventSystem>& eventSystem() const noexcept { return eventSystem_; }
    UIInputModule* currentInputModule() const;

private:
    Ref<EventSystem> eventSystem_;
    bool used_ = false;
};

#define ENGINE_EVENT_PROPERTY(Type, name, init)                                 \
public:                                                                         \
    const Type& name() const noexcept { return name##_; }                       \
    void name(const Type& value) { name##_ = value; }                           \
                                                                                \
private:                                                                        \
    Type name##_ = init;

class PointerEventData : public BaseEventData {
public:
    // Values as the engine numbers them.
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    using BaseEventData::BaseEventData;

    ENGINE_EVENT_PROPERTY(Ref<GameObject>, pointerEnter, {})
    // The object that received the press (setting a new one remembers the old as lastPress).
    ENGINE_EVENT_PROPERTY(Ref<GameObject>, lastPress, {})
    ENGINE_EVENT_PROPERTY(Ref<GameObject>, rawPointerPress, {})
    ENGINE_EVENT_PROPERTY(Ref<GameObject>, pointerDrag, {})
    ENGINE_EVENT_PROPERTY(Ref<GameObject>, pointerClick, {})
    ENGINE_EVENT_PROPERTY(RaycastResult, pointerCurrentRaycast, {})
    ENGINE_EVENT_PROPERTY(RaycastResult, pointerPressRaycast, {})
    ENGINE_EVENT_PROPERTY(bool, eligibleForClick, false)
    ENGINE_EVENT_PROPERTY(int32_t, pointerId, -1)
    ENGINE_EVENT_PROPERTY(Vector2, position, {})
    ENGINE_EVENT_PROPERTY(Vector2, delta, {})
    ENGINE_EVENT_PROPERTY(Vector2, pressPosition, {})
    ENGINE_EVENT_PROPERTY(float, clickTime, 0.0f)
    ENGINE_EVENT_PROPERTY(int32_t, clickCount, 0)
    ENGINE_EVENT_PROPERTY(Vector2, scrollDelta, {})
    ENGINE_EVENT_PROPERTY(bool, useDragThreshold, true)
    ENGINE_EVENT_PROPERTY(bool, dragging, false)
    ENGINE_EVENT_PROPERTY(InputButton, button, InputButton::Left)

public:
    const Ref<GameObject>& pointerPress() const noexcept { return pointerPress_; }
    void pointerPress(const Ref<GameObject>& value);

    // The objects the pointer is over, innermost first.
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta_.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta_.sqrMagnitude() > 0.0f; }
    // The cameras of the raycasters that found the entered and the pressed object.
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;

private:
    Ref<GameObject> pointerPress_;
};

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;

    ENGINE_EVENT_PROPERTY(Vector2, moveVector, {})
    ENGINE_EVENT_PROPERTY(MoveDirection, moveDir, MoveDirection::None)
};

#undef ENGINE_EVENT_PROPERTY

} // namespace Engine
