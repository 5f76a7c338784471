/*
 * Computes a canvas scale from the screen height and a shared factor, and tests a screen position
 * against the enabled canvases. Instances enter the static list in OnEnable and leave it in
 * OnDisable, and over the same span they listen for display and factor changes, both of which lead
 * to UpdateScale. A new factor therefore reaches the enabled canvases through the event, while
 * disabled ones catch up when enabled again. Awake has to fetch the scaler before OnEnable, which
 * rescales at once.
 */
#include "kelmo/ui/KelmoCanvas.h"

#include "engine/core/Mathf.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "kelmo/helpers/ZeRereMath.h"
#include "kelmo/layout/KeLayoutGroup.h"
#include "kelmo/platform/PlatformState.h"

namespace Kelmo {

ENGINE_DEFINE_TYPE(KelmoCanvas, "Kelmo") {
    type.Requires<Engine::Canvas>();
    type.Requires<Engine::GraphicRaycaster>();
    type.Requires<Engine::CanvasScaler>();
    type.Field("blocksPointers", &KelmoCanvas::blocksPointers);
    type.Field("scaleRelatively", &KelmoCanvas::scaleRelatively);
    type.Field("maxHeight", &KelmoCanvas::maxHeight);
    type.Field("minHeight", &KelmoCanvas::minHeight);
    type.Field("maxHeightScale", &KelmoCanvas::maxHeightScale);
    type.Field("minHeightScale", &KelmoCanvas::minHeightScale);
}

namespace {

// The scale is the settings' value, and the settings start from their
// defaults at every start: so does the scale when play begins again.
void HookPlay() {
    // The static initializer runs once, so the hook is added a single time however often the scale
    // is set. Registering at the first set is early enough, since the factor still has its initial
    // 1 until then.
    static const bool hooked = (Engine::PlayerLoop::AddBeginPlayHook([] { KelmoCanvas::ResetScaleFactor(); }), true);
    static_cast<void>(hooked);
}

} // namespace

void KelmoCanvas::scaleFactor(float value) {
    HookPlay();
    scaleFactor_ = value;
    if (onScaleFactorChange) onScaleFactorChange.Invoke();
}

void KelmoCanvas::ResetScaleFactor() noexcept { scaleFactor_ = 1.0f; }

Engine::Ref<Engine::GraphicRaycaster> KelmoCanvas::raycaster() {
    if (!raycaster_) raycaster_ = GetComponent<Engine::GraphicRaycaster>();
    return raycaster_;
}

Engine::Delegate<void()> KelmoCanvas::UpdateScaleHandler() {
    return Engine::Delegate<void()>(this, &KelmoCanvas::UpdateScale);
}

void KelmoCanvas::Awake() { canvasScaler_ = GetComponent<Engine::CanvasScaler>(); }

void KelmoCanvas::OnEnable() {
    canvases.Add(Engine::Ref<KelmoCanvas>(this));
    PlatformState::onChangeDisplay += UpdateScaleHandler();
    onScaleFactorChange += UpdateScaleHandler();
    UpdateScale();
}

void KelmoCanvas::OnDisable() {
    canvases.Remove(Engine::Ref<KelmoCanvas>(this));
    PlatformState::onChangeDisplay -= UpdateScaleHandler();
    onScaleFactorChange -= UpdateScaleHandler();
}

void KelmoCanvas::UpdateScale() {
    if (!scaleRelatively) return;
    const float height = static_cast<float>(Engine::Screen::height());
    float t = 0.0f;
    if (maxHeight > minHeight) {
        // With the default fields a height of 1440 lies halfway, so t is 0.5 and s is 0.5 + 0.5 *
        // 0.5 = 0.75; a global factor of 1.2 then gives an applied scale of 0.9. Heights beyond
        // either end are held at 0 or 1.
        t = Engine::Mathf::Clamp01(ZeRere::Delerp(minHeight, maxHeight, height));
    } else {
        // No span to interpolate over: the two heights meet in one step.
        t = height >= maxHeight ? 1.0f : 0.0f;
    }
    const float s = minHeightScale + (maxHeightScale - minHeightScale) * t;
    canvasScaler_->scaleFactor(scaleFactor_ * s);
    KeLayoutGroup::SetDirtyGlobal();
}

bool KelmoCanvas::RaycastScreenPos(Engine::Vector2 screenPosition) {
    // Cleared before the early returns, so a false answer leaves no hits of an earlier call.
    raycastResults.Clear();
    if (canvases.Count() == 0) return false;
    Engine::EventSystem* events = Engine::EventSystem::current();
    // Without an event system no UI receives pointers, so none blocks them.
    if (!events) return false;
    // The event data is created for one event system, so a change of the current one calls for a
    // new object; otherwise only the position is updated.
    if (!pointerData || pointerDataEventSystem != events) {
        pointerData = std::make_shared<Engine::PointerEventData>(events);
        pointerDataEventSystem = events;
    }
    pointerData->position(screenPosition);
    for (int32_t i = 0; i < canvases.Count(); ++i) {
        const Engine::Ref<KelmoCanvas>& canvas = canvases[i];
        if (!canvas || !canvas->blocksPointers) continue;
        Engine::Ref<Engine::GraphicRaycaster> caster = canvas->raycaster();
        if (!caster) continue;
        caster->Raycast(*pointerData, raycastResults);
        // Stops at the first canvas with a hit. The list is in enabling order, not drawing order,
        // so the results tell whether UI was hit, not which element is on top.
        if (raycastResults.Count() > 0) return true;
    }
    return false;
}

} // namespace Kelmo
