/*
 * Keeps a popup beside its point for as long as its hold count is above zero. Callers and the
 * pointer raise and lower the same count, and Update reads it to choose between placing the popup
 * again and destroying it. UpdateAttachment does the placing for both AttachTo and Update.
 */
#include "game/dialogue/HoverPopup.h"

#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/text/Number.h"
#include "engine/ui/RectTransform.h"

namespace DM {

ENGINE_DEFINE_TYPE(HoverPopup, "DM") { type.Field("side", &HoverPopup::side); }

Engine::String ToString(AttachDirection side) {
    switch (side) {
        case AttachDirection::None: return "None";
        case AttachDirection::Right: return "Right";
        case AttachDirection::Left: return "Left";
        case AttachDirection::Down: return "Down";
        case AttachDirection::Up: return "Up";
    }
    // A number outside the enum, such as 7, is returned as its digits.
    return Engine::ToString(static_cast<int32_t>(side));
}

void HoverPopup::AttachTo(Engine::Ref<Engine::Transform> point) {
    attachPoint_ = std::move(point);
    UpdateAttachment();
}

void HoverPopup::Summon() { holdCount += 1; }

// The count has no lower limit, so each Dismiss must match one Summon; an extra one would cancel
// another holder's hold.
void HoverPopup::Dismiss() { holdCount -= 1; }

void HoverPopup::OnPointerEnter(Engine::PointerEventData&) { holdCount += 1; }

void HoverPopup::OnPointerExit(Engine::PointerEventData&) { holdCount -= 1; }

// Letting go takes effect only here, so a Dismiss followed by a Summon before the next Update
// keeps the popup. Placing it each time follows a moving point or a changed size.
void HoverPopup::Update() {
    if (holdCount > 0) {
        UpdateAttachment();
        return;
    }
    Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

// For a popup 200 wide and 80 high, Right gives (100, 0) and Down gives (0, -40). With a centred
// pivot, that puts the popup's near edge on the point.
Engine::Vector2 HoverPopup::GetOffset(AttachDirection side, float width, float height) {
    switch (side) {
        case AttachDirection::Right: return {width * 0.5f, 0.0f};
        case AttachDirection::Left: return {-width * 0.5f, 0.0f};
        case AttachDirection::Down: return {0.0f, -height * 0.5f};
        case AttachDirection::Up: return {0.0f, height * 0.5f};
        case AttachDirection::None: break;
    }
    return {0.0f, 0.0f};
}

void HoverPopup::UpdateAttachment() {
    Engine::Ref<Engine::RectTransform> rect = GetComponent<Engine::RectTransform>();
    if (!rect) throw Engine::InvalidOperationException("The hover popup '" + name() + "' needs a RectTransform to be placed.");
    const Engine::Rect size = rect->rect();
    const Engine::Vector2 offset = GetOffset(side, size.width(), size.height());

    const Engine::Vector3 local = rect->localPosition();
    rect->localPosition({local.x, local.y, 0.0f});

    Engine::Transform* parent = rect->parent();
    Engine::Transform* point = attachPoint_.get();
    if (!parent || !point) return;
    // The point may hang elsewhere in the hierarchy, so its world position is first converted into
    // the parent's space.
    const Engine::Vector3 target = parent->InverseTransformPoint(point->position());
    rect->anchoredPosition({target.x + offset.x, target.y + offset.y});
}

} // namespace DM
