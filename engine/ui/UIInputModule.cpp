/*
 * Turns pointer positions, button changes and navigation input into calls on UI event handlers.
 * Each pointer id owns three event data objects, one per button, which carry the press, click and
 * drag state between calls. A pointer call usually raycasts first, then updates hover, then runs
 * the press, release or drag step on the result. Hover is tracked in the left button's data alone,
 * whichever button is involved. Navigation calls keep no state here and go to the event system's
 * selected object.
 */
#include "engine/ui/UIInputModule.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"

namespace Engine {

ENGINE_DEFINE_TYPE(UIInputModule, "Engine") {}

namespace {

// Finds the nearest object that is an ancestor of both, where an object counts as its own
// ancestor. For a Label inside a Button inside a Panel, and an Icon inside the same Panel, the
// result is the Panel. Null when either argument is null or the two share no parent.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = x->parentObject()) {
        for (GameObject* y = b; y; y = y->parentObject()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

// Compares squares to avoid a square root, and reaching the threshold exactly is enough: with
// threshold 10, a move of (6, 8) gives 100 >= 100 and starts the drag.
bool ShouldStartDrag(Vector2 pressPos, Vector2 currentPos, float threshold, bool useDragThreshold) {
    if (!useDragThreshold) return true;
    return (pressPos - currentPos).sqrMagnitude() >= threshold * threshold;
}

int Index(PointerEventData::InputButton b) { return static_cast<int>(b); }

} // namespace

// An event system on this same object wins over the current one. The result can be null, so
// callers test it.
EventSystem* UIInputModule::eventSystem() const {
    if (auto es = GetComponent<EventSystem>()) return es.get();
    return EventSystem::current();
}

// Creates the pointer on first use, with its id and button fixed in each data object. The returned
// reference stays valid when other ids are added, since std::map does not move its entries, but
// not once this id is erased.
UIInputModule::Pointer& UIInputModule::GetPointer(int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it != pointers_.end()) return it->second;
    Pointer& p = pointers_[pointerId];
    for (int b = 0; b < 3; ++b) {
        p.buttons[b] = std::make_shared<PointerEventData>(eventSystem());
        p.buttons[b]->pointerId(pointerId);
        p.buttons[b]->button(static_cast<InputButton>(b));
    }
    return p;
}

PointerEventData* UIInputModule::GetPointerData(int32_t pointerId, InputButton button) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.buttons[Index(button)].get();
}

bool UIInputModule::IsPointerOverGameObject(int32_t pointerId) const {
    PointerEventData* data = GetPointerData(pointerId);
    return data && data->pointerEnter();
}

// Casts with the left button's data and gives the same hit to all three buttons, whose positions
// PointerMove keeps equal. The first result whose object still exists is taken. With none, an
// empty result overwrites the previous hit.
void UIInputModule::Raycast(Pointer& p) {
    PointerEventData& left = *p.buttons[0];
    RaycastResult first;
    if (EventSystem* es = eventSystem()) {
        es->RaycastAll(left, raycastResults_);
        for (const auto& r : raycastResults_) {
            if (r.gameObject) {
                first = r;
                break;
            }
        }
        raycastResults_.Clear();
    }
    for (const auto& data : p.buttons) data->pointerCurrentRaycast(first);
}

void UIInputModule::HandlePointerExitAndEnter(PointerEventData& data, const Ref<GameObject>& newEnterTarget) {
    // No target, or the entered object is gone: exit everything tracked.
    if (!newEnterTarget || !data.pointerEnter()) {
        // Walks a copy because an exit handler may lead to changes in the hovered list.
        auto hovered = data.hovered;
        for (const auto& h : hovered) ExecuteEvents::Execute(h, data, ExecuteEvents::pointerExitHandler);
        data.hovered.clear();
        if (!newEnterTarget) {
            data.pointerEnter(Ref<GameObject>());
            return;
        }
    }
    if (data.pointerEnter() == newEnterTarget && newEnterTarget) return;

    // Objects above the common root stay hovered and get no event. Moving from a Label in a Button
    // to an Icon in the same Panel exits Label, then Button, and enters Icon; the Panel is left
    // alone. Without a common root both walks go up to the top.
    GameObject* commonRoot = FindCommonRoot(data.pointerEnter().get(), newEnterTarget.get());
    if (GameObject* old = data.pointerEnter().get()) {
        // The chain is collected with owning pointers before any handler runs, so a handler that
        // reparents or destroys an object does not change who gets the exit.
        std::vector<std::shared_ptr<GameObject>> chain;
        for (GameObject* g = old; g && g != commonRoot; g = g->parentObject()) chain.push_back(SharedFrom(g));
        for (const auto& g : chain) {
            ExecuteEvents::Execute(g.get(), data, ExecuteEvents::pointerExitHandler);
            std::erase_if(data.hovered, [&](const Ref<GameObject>& h) { return h == g.get(); });
        }
    }
    // Set before the enter handlers run, so they already see the new target in the event data.
    data.pointerEnter(newEnterTarget);
    if (GameObject* target = newEnterTarget.get()) {
        std::vector<std::shared_ptr<GameObject>> chain;
        for (GameObject* g = target; g && g != commonRoot; g = g->parentObject()) chain.push_back(SharedFrom(g));
        for (const auto& g : chain) {
            ExecuteEvents::Execute(g.get(), data, ExecuteEvents::pointerEnterHandler);
            data.hovered.push_back(Ref<GameObject>(g));
        }
    }
}

// Only clears the selection and never sets a new one. ProcessPress calls it before the
// pointer-down handlers, so a selection made by one of them is not cleared again by the same
// press.
void UIInputModule::DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data) {
    EventSystem* es = eventSystem();
    if (!es) return;
    Ref<GameObject> selectHandler = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
    if (!(selectHandler == es->currentSelectedGameObject())) es->SetSelectedGameObject(Ref<GameObject>(), &data);
}

void UIInputModule::ProcessPress(PointerEventData& data) {
    Ref<GameObject> currentOverGo = data.pointerCurrentRaycast().gameObject;
    data.eligibleForClick(true);
    data.delta(Vector2::zero());
    data.dragging(false);
    data.useDragThreshold(true);
    data.pressPosition(data.position());
    data.pointerPressRaycast(data.pointerCurrentRaycast());

    DeselectIfSelectionChanged(currentOverGo.get(), data);

    Ref<GameObject> newPressed = ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::pointerDownHandler);
    Ref<GameObject> newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // An object that handles clicks but not pointer-down still counts as the pressed one.
    if (!newPressed) newPressed = newClick;

    float time = Time::unscaledTime();
    // Each press restarts the 0.3 second window, because clickTime is set below. Presses on one
    // object at 1.00, 1.25 and 1.50 s count 1, 2 and 3; the next at 2.00 s starts again at 1.
    // Unscaled time keeps this independent of the game's time scale.
    if (newPressed.wasSet() && newPressed == data.lastPress()) {
        if (time - data.clickTime() < 0.3f) data.clickCount(data.clickCount() + 1);
        else data.clickCount(1);
    } else {
        data.clickCount(1);
    }
    data.pointerPress(newPressed);
    data.rawPointerPress(currentOverGo);
    data.pointerClick(newClick);
    data.clickTime(time);

    data.pointerDrag(ExecuteEvents::GetEventHandler<IDragHandler>(currentOverGo));
    if (data.pointerDrag()) ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::initializePotentialDrag);
}

void UIInputModule::ProcessRelease(PointerEventData& data) {
    Ref<GameObject> currentOverGo = data.pointerCurrentRaycast().gameObject;
    ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);

    Ref<GameObject> clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(currentOverGo);
    // The click needs the same handler under the pointer at press and at release, and a press that
    // no drag has cancelled.
    if (data.pointerClick() && data.pointerClick() == clickHandler && data.eligibleForClick()) {
        ExecuteEvents::Execute(data.pointerClick(), data, ExecuteEvents::pointerClickHandler);
    }
    // The drop comes before the end of the drag, while pointerDrag and dragging are still set, so
    // the receiver can read what is being dropped.
    if (data.pointerDrag() && data.dragging()) ExecuteEvents::ExecuteHierarchy(currentOverGo, data, ExecuteEvents::dropHandler);

    data.eligibleForClick(false);
    data.pointerPress(Ref<GameObject>());
    data.rawPointerPress(Ref<GameObject>());
    data.pointerClick(Ref<GameObject>());

    if (data.pointerDrag() && data.dragging()) ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::endDragHandler);
    data.dragging(false);
    data.pointerDrag(Ref<GameObject>());

    // Objects skipped while something else was held now get their enter.
    if (data.button() == InputButton::Left && !(currentOverGo == data.pointerEnter())) {
        HandlePointerExitAndEnter(data, Ref<GameObject>());
        HandlePointerExitAndEnter(data, currentOverGo);
    }
}

void UIInputModule::ProcessDrag(PointerEventData& data) {
    if (!data.IsPointerMoving() || !data.pointerDrag()) return;
    EventSystem* es = eventSystem();
    float threshold = es ? static_cast<float>(es->pixelDragThreshold()) : 10.0f;
    // Distance is measured from the press position rather than from the last move, so many small
    // moves add up to a drag.
    if (!data.dragging() && ShouldStartDrag(data.pressPosition(), data.position(), threshold, data.useDragThreshold())) {
        ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::beginDragHandler);
        data.dragging(true);
    }
    if (!data.dragging()) return;
    // A drag cancels the press: no click at the end.
    if (!(data.pointerPress() == data.pointerDrag())) {
        // The pressed object gets its pointer-up now, and clearing pointerPress keeps
        // ProcessRelease from sending it another. An object that is both pressed and dragged skips
        // this block and stays pressed until the release.
        ExecuteEvents::Execute(data.pointerPress(), data, ExecuteEvents::pointerUpHandler);
        data.eligibleForClick(false);
        data.pointerPress(Ref<GameObject>());
        data.rawPointerPress(Ref<GameObject>());
    }
    ExecuteEvents::Execute(data.pointerDrag(), data, ExecuteEvents::dragHandler);
}

void UIInputModule::PointerMove(Vector2 position, int32_t pointerId) {
    if (!IsActive()) return;
    Pointer& p = GetPointer(pointerId);
    for (const auto& data : p.buttons) {
        // The delta must be taken before the position is overwritten. It is reset at the end of
        // the call, so it describes this one move.
        data->delta(position - data->position());
        data->position(position);
    }
    Raycast(p);
    PointerEventData& left = *p.buttons[0];
    HandlePointerExitAndEnter(left, left.pointerCurrentRaycast().gameObject);
    for (int b = 0; b < 3; ++b) {
        if (p.pressed[b]) ProcessDrag(*p.buttons[b]);
    }
    for (const auto& data : p.buttons) data->delta(Vector2::zero());
}

void UIInputModule::PointerDown(InputButton button, int32_t pointerId) {
    if (!IsActive()) return;
    Pointer& p = GetPointer(pointerId);
    int b = Index(button);
    // A second press of a held button is ignored, which keeps the press state of the first intact.
    if (p.pressed[b]) return;
    p.pressed[b] = true;
    Raycast(p);
    PointerEventData& left = *p.buttons[0];
    // Hover is updated before the press, so a touch that never moved still enters the object
    // before pressing it.
    HandlePointerExitAndEnter(left, left.pointerCurrentRaycast().gameObject);
    ProcessPress(*p.buttons[b]);
}

void UIInputModule::PointerUp(InputButton button, int32_t pointerId) {
    if (!IsActive()) return;
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    int b = Index(button);
    if (!p.pressed[b]) return;
    // Cleared before dispatching, so a handler that calls PointerUp again for this button does
    // nothing.
    p.pressed[b] = false;
    Raycast(p);
    ProcessRelease(*p.buttons[b]);
}

void UIInputModule::PointerClick(Vector2 position, InputButton button, int32_t pointerId) {
    PointerMove(position, pointerId);
    PointerDown(button, pointerId);
    PointerUp(button, pointerId);
}

void UIInputModule::PointerScroll(Vector2 delta, int32_t pointerId) {
    if (!IsActive()) return;
    Pointer& p = GetPointer(pointerId);
    Raycast(p);
    PointerEventData& left = *p.buttons[0];
    HandlePointerExitAndEnter(left, left.pointerCurrentRaycast().gameObject);
    // The scroll amount is present in the shared left-button data just for this dispatch.
    left.scrollDelta(delta);
    Ref<GameObject> handler = ExecuteEvents::GetEventHandler<IScrollHandler>(left.pointerCurrentRaycast().gameObject);
    ExecuteEvents::ExecuteHierarchy(handler, left, ExecuteEvents::scrollHandler);
    left.scrollDelta(Vector2::zero());
}

// Works even while the module is inactive, unlike PointerUp. Held buttons are released against the
// last raycast result, without a new one, so a click can still fire here. The entry is erased last
// because p refers into the map.
void UIInputModule::PointerRemove(int32_t pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    for (int b = 0; b < 3; ++b) {
        if (!p.pressed[b]) continue;
        p.pressed[b] = false;
        ProcessRelease(*p.buttons[b]);
    }
    HandlePointerExitAndEnter(*p.buttons[0], Ref<GameObject>());
    pointers_.erase(it);
}

// Returns false without dispatching when the module is inactive, there is no event system,
// navigation events are switched off or the direction is None. Up is positive y.
bool UIInputModule::Move(MoveDirection direction) {
    EventSystem* es = eventSystem();
    if (!IsActive() || !es || !es->sendNavigationEvents() || direction == MoveDirection::None) return false;
    AxisEventData data(es);
    data.moveDir(direction);
    switch (direction) {
        case MoveDirection::Left: data.moveVector({-1.0f, 0.0f}); break;
        case MoveDirection::Up: data.moveVector({0.0f, 1.0f}); break;
        case MoveDirection::Right: data.moveVector({1.0f, 0.0f}); break;
        case MoveDirection::Down: data.moveVector({0.0f, -1.0f}); break;
        case MoveDirection::None: break;
    }
    ExecuteEvents::Execute(es->currentSelectedGameObject(), data, ExecuteEvents::moveHandler);
    return data.used();
}

bool UIInputModule::Submit() {
    EventSystem* es = eventSystem();
    if (!IsActive() || !es || !es->sendNavigationEvents()) return false;
    BaseEventData data(es);
    ExecuteEvents::Execute(es->currentSelectedGameObject(), data, ExecuteEvents::submitHandler);
    return data.used();
}

bool UIInputModule::Cancel() {
    EventSystem* es = eventSystem();
    if (!IsActive() || !es || !es->sendNavigationEvents()) return false;
    BaseEventData data(es);
    ExecuteEvents::Execute(es->currentSelectedGameObject(), data, ExecuteEvents::cancelHandler);
    return data.used();
}

void UIInputModule::Process() {
    // Ids are copied first because handlers may add or remove pointers during the loop.
    std::vector<int32_t> ids;
    for (const auto& entry : pointers_) ids.push_back(entry.first);
    for (int32_t id : ids) {
        // A handler may have removed the pointer meanwhile.
        auto it = pointers_.find(id);
        if (it == pointers_.end()) continue;
        Pointer& p = it->second;
        Raycast(p);
        PointerEventData& left = *p.buttons[0];
        HandlePointerExitAndEnter(left, left.pointerCurrentRaycast().gameObject);
    }
}

} // namespace Engine
