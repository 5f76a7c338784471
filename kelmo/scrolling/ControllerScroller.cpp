/*
 * While a gamepad is in use, each frame turns the named action's vector into an offset added to
 * the normalised position of the scroll rect that Awake fetched.
 */
#include "kelmo/scrolling/ControllerScroller.h"

#include "engine/ui/RectTransform.h"
#include "kelmo/input/KelmoInput.h"
#include "kelmo/platform/PlatformState.h"

namespace Kelmo {

using namespace Engine;

ENGINE_DEFINE_TYPE(ControllerScroller, "Kelmo") {
    type.Requires<ScrollRect>();
    type.Field("actionName", &ControllerScroller::actionName);
    type.Field("speed", &ControllerScroller::speed);
}

void ControllerScroller::Awake() { scrollRect = GetComponent<ScrollRect>(); }

void ControllerScroller::Update() {
    if (!PlatformState::isUsingGamepad()) return;
    const Vector2 value = KelmoInput::I->GetActionVector(actionName);
    const Vector2 contentSize = scrollRect->content()->sizeDelta();
    const float factor = scrollRect->scrollSensitivity() * speed;
    Vector2 step;
    // A disabled axis or a zero content size gives 0, which also keeps the division defined. With
    // value.y 1, factor 20 and height 400 the step is 0.05.
    step.x = !scrollRect->horizontal() || contentSize.x == 0.0f ? 0.0f : value.x * factor / contentSize.x;
    step.y = !scrollRect->vertical() || contentSize.y == 0.0f ? 0.0f : value.y * factor / contentSize.y;
    scrollRect->normalizedPosition(scrollRect->normalizedPosition() + step);
}

} // namespace Kelmo
