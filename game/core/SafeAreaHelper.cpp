/*
 * Turns the screen's safe area into panel anchors and keeps them current through one polling
 * helper. Awake registers each helper and the first to wake records the screen's state; Start then
 * fits the helper's own panel. From there the front helper's Update compares the screen with the
 * shared records, and a changed safe area refits the panels of the whole list.
 */
#include "game/core/SafeAreaHelper.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Exceptions.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Rect.h"

namespace DM {

using Engine::Ref;
using Engine::Screen;
using Engine::Vector2;

ENGINE_DEFINE_TYPE(SafeAreaHelper, "DM") {
    type.Field("panel", &SafeAreaHelper::panel);
    type.Requires<Engine::Canvas>();
}

std::vector<Ref<SafeAreaHelper>> SafeAreaHelper::instances;
bool SafeAreaHelper::initialized = false;
Engine::ScreenOrientation SafeAreaHelper::lastOrientation = Engine::ScreenOrientation::Portrait;
Vector2 SafeAreaHelper::lastResolution = Vector2(0.0f, 0.0f);
Vector2 SafeAreaHelper::lastSafeArea = Vector2(0.0f, 0.0f);

namespace {

Vector2 ScreenSize() { return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())); }
Vector2 SafeAreaSize() { return Screen::safeArea().size(); }

[[maybe_unused]] const int32_t kBeginHook = Engine::PlayerLoop::AddBeginPlayHook([] {
    // Statics can outlive a play, and a leftover initialized flag would make Awake skip taking
    // fresh records.
    SafeAreaHelper::instances.clear();
    SafeAreaHelper::initialized = false;
    SafeAreaHelper::lastOrientation = Engine::ScreenOrientation::Portrait;
    SafeAreaHelper::lastResolution = Vector2(0.0f, 0.0f);
    SafeAreaHelper::lastSafeArea = Vector2(0.0f, 0.0f);
});

} // namespace

void SafeAreaHelper::Awake() {
    Ref<SafeAreaHelper> self(this);
    if (std::find(instances.begin(), instances.end(), self) == instances.end()) instances.push_back(self);
    canvas = GetComponent<Engine::Canvas>();
    canvasRect = GetComponent<Engine::RectTransform>();
    // Taken once for all helpers; with the zero records left in place, the first Update would see
    // a change that never happened.
    if (!initialized) {
        lastOrientation = Screen::orientation();
        lastResolution = ScreenSize();
        lastSafeArea = SafeAreaSize();
        initialized = true;
    }
}

void SafeAreaHelper::Start() { ApplySafeArea(); }

void SafeAreaHelper::OnDestroy() {
    auto it = std::find_if(instances.begin(), instances.end(),
                           [this](const Ref<SafeAreaHelper>& h) { return h.get() == this || !h.wasSet(); });
    if (it != instances.end()) instances.erase(it);
}

void SafeAreaHelper::ApplySafeArea() {
    if (!panel) return;
    Engine::Rect s = Screen::safeArea();
    Engine::Rect pixels = canvas->pixelRect();
    float w = pixels.width();
    float h = pixels.height();
    // With a canvas of 1000 x 2000 pixels and a safe area at (0, 100) sized 1000 x 1800, the
    // anchors run from (0, 0.05) to (1, 0.95).
    panel->anchorMin(Vector2(s.x() / w, s.y() / h));
    panel->anchorMax(Vector2((s.x() + s.width()) / w, (s.y() + s.height()) / h));
}

void SafeAreaHelper::Update() {
    if (instances.empty() || instances.front().get() != this) return;
    if (Engine::Application::isMobilePlatform()) {
        if (Screen::orientation() != lastOrientation) OrientationChanged();
        if (SafeAreaSize() != lastSafeArea) SafeAreaChanged();
    } else if (ScreenSize() != lastResolution) {
        ResolutionChanged();
    }
}

void SafeAreaHelper::OrientationChanged() {
    lastOrientation = Screen::orientation();
    lastResolution = ScreenSize();
}

void SafeAreaHelper::ResolutionChanged() {
    Vector2 size = ScreenSize();
    // Makes a direct call harmless when nothing has changed.
    if (size == lastResolution) return;
    lastResolution = size;
}

void SafeAreaHelper::SafeAreaChanged() {
    Vector2 size = SafeAreaSize();
    if (size == lastSafeArea) return;
    // Recorded before the refit, so a nested call returns at the check above.
    lastSafeArea = size;
    // A helper may go away while the panels refit.
    std::vector<Ref<SafeAreaHelper>> list = instances;
    for (const Ref<SafeAreaHelper>& helper : list) {
        // The copied list can still name a helper destroyed during this loop.
        if (helper) helper->ApplySafeArea();
    }
}

Vector2 SafeAreaHelper::GetCanvasSize() {
    if (instances.empty()) throw Engine::InvalidOperationException("There is no SafeAreaHelper to measure a canvas.");
    return instances.front()->canvasRect->sizeDelta();
}

Vector2 SafeAreaHelper::GetSafeAreaSize() {
    for (const Ref<SafeAreaHelper>& helper : instances) {
        if (helper && helper->panel) return helper->panel->sizeDelta();
    }
    // Reached when no helper has a panel; with no helpers at all, GetCanvasSize throws.
    return GetCanvasSize();
}

} // namespace DM
