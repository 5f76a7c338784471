/*
 * Keeps the simulated screen in one shared ScreenState that the static Screen functions read and
 * write. Setters that check their input do so before storing, so a rejected value leaves the state
 * unchanged. Reset puts back the defaults given in ScreenState.
 */
#include "engine/core/Screen.h"

#include <optional>
#include <utility>

#include "engine/core/Exceptions.h"

namespace Engine {

namespace {

struct ScreenState {
    std::vector<Resolution> resolutions{{1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}};
    int32_t width = 1920;
    int32_t height = 1080;
    FullScreenMode mode = FullScreenMode::FullScreenWindow;
    int32_t sleepTimeout = SleepTimeout::SystemSetting;
    // Empty until SetSafeArea is called; until then the safe area follows the current width and
    // height.
    std::optional<Rect> safeArea;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    float dpi = 96.0f;
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

} // namespace

int32_t Screen::width() { return State().width; }
int32_t Screen::height() { return State().height; }
Resolution Screen::currentResolution() {
    // The refresh rate comes from the last listed resolution, even when the current size matches
    // another one. Calling back() needs a non-empty list, which SetResolutions enforces.
    return {State().width, State().height, State().resolutions.back().refreshRate()};
}
std::vector<Resolution> Screen::resolutions() { return State().resolutions; }

FullScreenMode Screen::fullScreenMode() { return State().mode; }
void Screen::fullScreenMode(FullScreenMode mode) {
    int value = static_cast<int>(mode);
    if (value < 0 || value > 3) throw ArgumentOutOfRangeException("Unknown full-screen mode.");
    State().mode = mode;
}
bool Screen::fullScreen() { return State().mode != FullScreenMode::Windowed; }
void Screen::fullScreen(bool value) {
    // Asking for full screen while already in ExclusiveFullScreen or MaximizedWindow keeps that
    // mode instead of replacing it with FullScreenWindow.
    if (value == fullScreen()) return;
    State().mode = value ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed;
}

void Screen::SetResolution(int32_t width, int32_t height, FullScreenMode mode) {
    if (width <= 0 || height <= 0)
        throw ArgumentOutOfRangeException("Screen.SetResolution needs a width and height above 0.");
    // The mode is set first because it may throw; the old size then stays in place.
    fullScreenMode(mode);
    State().width = width;
    State().height = height;
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullscreen) {
    SetResolution(width, height, fullscreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

int32_t Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::sleepTimeout(int32_t value) { State().sleepTimeout = value; }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    if (s.safeArea) return *s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

ScreenOrientation Screen::orientation() { return State().orientation; }
void Screen::orientation(ScreenOrientation value) { State().orientation = value; }
float Screen::dpi() { return State().dpi; }

void Screen::SetResolutions(std::vector<Resolution> list) {
    if (list.empty()) throw ArgumentException("The list of resolutions cannot be empty.");
    State().resolutions = std::move(list);
}
void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }
void Screen::SetDpi(float value) { State().dpi = value; }

// Assigning a fresh state also drops a safe area set earlier and restores the default resolution
// list.
void Screen::Reset() { State() = ScreenState{}; }

} // namespace Engine
