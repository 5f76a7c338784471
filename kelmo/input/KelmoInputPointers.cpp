// The pointer side of the input service: pointer records for the mouse, the
// pen and touches, left and right clicks, stroke trackers and flicks, and the
// static conversions between screen and world coordinates.
//
// A pointer whose press began over a blocking UI canvas is not reported at
// all, so a press on a menu never reaches the game world; for an idle mouse
// or pen the press position is its position, so hovering over UI hides it too.
#include "kelmo/input/KelmoInput.h"

#include <algorithm>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Plane.h"
#include "engine/core/Ray.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/render/Camera.h"
#include "kelmo/platform/PlatformState.h"
#include "kelmo/ui/KelmoCanvas.h"

namespace Kelmo {

using Engine::TouchPhase;
using Engine::Vector2;
using Engine::Vector3;
namespace Touches = Engine::EnhancedTouch;

namespace {

double Now() { return Engine::Time::realtimeSinceStartupAsDouble(); }

// A missing or destroyed camera stands for the main camera.
Engine::Ref<Engine::Camera> CameraOr(const Engine::Ref<Engine::Camera>& camera) {
    return camera ? camera : Engine::Camera::main();
}

// The enhanced touch list, empty while touch support is off (before the
// service's first update, or after it was destroyed).
std::vector<Touches::Touch> ActiveTouches() {
    if (!Touches::EnhancedTouchSupport::enabled()) return {};
    return Touches::Touch::activeTouches();
}

} // namespace

// ---------------------------------------------------------------------------
// Touch processor

void KelmoInput::StartTouchProcessor() {
    Touches::EnhancedTouchSupport::Enable();
    StartProcessingAction(GetAction(clickAction), -1.0f, -1.0f);
}

void KelmoInput::StopTouchProcessor() {
    Touches::EnhancedTouchSupport::Disable();
    // The actions may be gone with their asset by now; nothing is left to stop then.
    std::shared_ptr<Engine::InputAction> action;
    if (actionCache.TryGetValue(clickAction, action)) StopProcessingAction(action);
}

void KelmoInput::UpdateTouchProcessor() {
    if (PlatformState::isUsingMouse() && IsActionDown(clickAction)) {
        lastPressTime = Now();
        if (auto mouse = Engine::Mouse::current()) lastPressPosition = mouse->position().ReadValue();
    } else if (PlatformState::isUsingPen() && IsActionDown(clickAction)) {
        lastPressTime = Now();
        if (auto pen = Engine::Pen::current()) lastPressPosition = pen->position().ReadValue();
    }

    std::optional<GenericPointer> current = currentPointer();
    if (current) lastPointerPosition = current->position;

    UpdateTrackers();

    // With the mouse primary, a press that began over the UI gives no pointer
    // and so no click callbacks.
    if (PlatformState::isUsingTouch() || PlatformState::isUsingPen() || current) {
        if (IsActionTriggered(leftClickAction)) onLeftClick.Invoke(lastPointerPosition);
        if (IsActionTriggered(rightClickAction)) onRightClick.Invoke(lastPointerPosition);
    }
}

// ---------------------------------------------------------------------------
// Pointer records

std::optional<GenericPointer> KelmoInput::GetPointerData(const std::shared_ptr<Engine::Pointer>& device) {
    if (!device) return std::nullopt;
    GenericPointer p;
    p.id = -1;
    p.position = device->position().ReadValue();
    p.delta = device->delta().ReadValue();

    const std::shared_ptr<Engine::InputAction> click = GetAction(clickAction);
    const bool down = IsActionDown(click);
    const bool up = IsActionUp(click);
    const bool on = IsActionOn(click);
    if (down) p.phase = TouchPhase::Began;
    else if (up) p.phase = TouchPhase::Ended;
    else if (p.delta == Vector2::zero()) p.phase = TouchPhase::Stationary;
    else if (on) p.phase = TouchPhase::Moved;
    else p.phase = TouchPhase::None;

    p.isActive = up || on;
    if (p.isActive) {
        p.duration = Now() - lastPressTime;
        p.startPosition = lastPressPosition;
    } else {
        p.duration = 0.0;
        p.startPosition = p.position;
    }
    p.isTap = IsActionTriggered(leftClickAction);
    p.isRightClick = IsActionTriggered(rightClickAction);

    if (KelmoCanvas::RaycastScreenPos(p.startPosition)) return std::nullopt;
    return p;
}

std::optional<GenericPointer> KelmoInput::GetPointerData(const Touches::Touch& touch) {
    if (KelmoCanvas::RaycastScreenPos(touch.startScreenPosition)) return std::nullopt;
    GenericPointer p;
    p.id = touch.touchId;
    p.position = touch.screenPosition;
    p.startPosition = touch.startScreenPosition;
    p.duration = Now() - touch.startTime;
    p.delta = touch.delta;
    p.phase = touch.phase;
    p.isTap = touch.isTap;
    p.isRightClick = false;
    p.isActive = touch.isInProgress || touch.phase == TouchPhase::Ended;
    return p;
}

std::optional<GenericPointer> KelmoInput::currentPointer() {
    if (PlatformState::isUsingMouse()) return GetPointerData(Engine::Mouse::current());
    if (PlatformState::isUsingPen()) return GetPointerData(Engine::Pen::current());
    const std::vector<Touches::Touch> touches = ActiveTouches();
    if (touches.empty()) return std::nullopt;
    return GetPointerData(touches.front());
}

Engine::List<GenericPointer>& KelmoInput::allPointers() {
    pointers.Clear();
    std::optional<GenericPointer> device;
    if (PlatformState::isUsingMouse()) device = GetPointerData(Engine::Mouse::current());
    else if (PlatformState::isUsingPen()) device = GetPointerData(Engine::Pen::current());
    if (device) pointers.Add(*device);
    for (const Touches::Touch& touch : ActiveTouches()) {
        if (std::optional<GenericPointer> record = GetPointerData(touch)) pointers.Add(*record);
    }
    return pointers;
}

bool KelmoInput::isDragging() { return IsActionOn(clickAction); }

bool KelmoInput::hasActivePointer() { return currentPointer().has_value(); }

// ---------------------------------------------------------------------------
// Trackers and flicks

void KelmoInput::UpdateTrackers() {
    for (const auto& entry : trackers) entry.Value->seen = false;

    // Flick handlers may read pointers (which refills the buffer): walk a copy.
    const Engine::List<GenericPointer>& now = allPointers();
    const std::vector<GenericPointer> records(now.begin(), now.end());
    for (const GenericPointer& record : records) {
        if (!record.isActive) continue;
        std::shared_ptr<PointerTracker> tracker;
        if (!trackers.TryGetValue(record.id, tracker)) {
            tracker = std::make_shared<PointerTracker>();
            tracker->id = record.id;
            tracker->startPosition = record.startPosition;
            tracker->startTime = Now();
            tracker->seen = true;
            trackers.Add(record.id, tracker);
            continue;
        }
        tracker->seen = true;
        const bool hasDirection = !(tracker->direction == Vector2::zero());
        if (!hasDirection && !(record.delta == Vector2::zero())) {
            tracker->direction = record.delta.normalized();
        } else if (hasDirection && Vector2::Dot(record.delta, tracker->direction) < 0.0f) {
            // The stroke reversed: only its last leg counts.
            tracker->direction = Vector2::zero();
            tracker->startPosition = record.position;
            tracker->startTime = Now();
        }
        if (record.phase == TouchPhase::Ended) {
            finishedTrackers.Add(tracker);
            if (DoesPassFlickThreshold(*tracker, record)) {
                const Vector2 v = record.position - tracker->startPosition;
                auto flick = std::make_shared<Flick>();
                flick->direction = v.normalized();
                flick->distance = v.magnitude();
                flick->origin = tracker->startPosition;
                onFlick.Invoke(flick);
            }
        }
    }

    // Pointers that vanished, went idle or now begin over the UI.
    for (const auto& entry : trackers) {
        if (!entry.Value->seen && !finishedTrackers.Contains(entry.Value)) finishedTrackers.Add(entry.Value);
    }
    for (const auto& finished : finishedTrackers) trackers.Remove(finished->id);
    finishedTrackers.Clear();
}

bool KelmoInput::DoesPassFlickThreshold(const PointerTracker& tracker, const GenericPointer& pointer) {
    if (pointer.position == tracker.startPosition) return false;
    const float size = static_cast<float>(std::max(Engine::Screen::width(), Engine::Screen::height()));
    const float elapsed = static_cast<float>(Now() - tracker.startTime);
    const float d = ((pointer.position - tracker.startPosition) / size).magnitude();
    return d >= 0.02f && d / elapsed >= 1.739f * d + 0.1f;
}

bool KelmoInput::IsOverlappingCanvas(Vector3 screenPosition) {
    return KelmoCanvas::RaycastScreenPos(Vector2(screenPosition.x, screenPosition.y));
}

// ---------------------------------------------------------------------------
// Coordinates

Vector3 KelmoInput::ScreenPos(Vector3 worldPosition, Engine::Ref<Engine::Camera> camera) {
    return CameraOr(camera)->WorldToScreenPoint(worldPosition);
}

Vector3 KelmoInput::WorldPos(Vector3 screenPosition, Engine::Ref<Engine::Camera> camera) {
    return CameraOr(camera)->ScreenToWorldPoint(screenPosition + Vector3::forward());
}

Vector3 KelmoInput::WorldPos(Vector3 screenPosition, Vector3 planeNormal, Vector3 planePoint,
                             Engine::Ref<Engine::Camera> camera) {
    const Engine::Ray ray = CameraOr(camera)->ScreenPointToRay(screenPosition);
    const Engine::Plane plane(planeNormal, planePoint);
    float distance = 0.0f;
    plane.Raycast(ray, distance);
    return ray.GetPoint(distance);
}

Vector3 KelmoInput::WorldScale(Vector3 screenVector, Engine::Ref<Engine::Camera> camera) {
    const Engine::Ref<Engine::Camera> cam = CameraOr(camera);
    return WorldPos(screenVector, cam) - cam->ScreenToWorldPoint(Vector3::forward());
}

bool KelmoInput::IsOnScreen(Vector2 position) {
    return position.x >= 0.0f && position.x <= static_cast<float>(Engine::Screen::width()) &&
           position.y >= 0.0f && position.y <= static_cast<float>(Engine::Screen::height());
}

} // namespace Kelmo
