/*
 * Decides which input device is primary and keeps the cursor, sleep timeout and screen-size
 * callback up to date. The state is static and shared: a raw input change reaches
 * OnInputStateChange, which picks a kind from the device's type and goes through a
 * SetPrimaryInputTo method to SetPrimary, where the flags are written and the callbacks raised.
 * Update reads those flags, so a switch reaches the cursor and the sleep timeout at the next
 * Update. Automatic switching needs a start method to have run, and the machine flags stay false
 * until InitializeStaticValues sets them.
 */
#include "kelmo/platform/PlatformState.h"

#include "engine/core/Cursor.h"
#include "engine/core/Debug.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputState.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Pen.h"
#include "engine/input/Touchscreen.h"
#include "engine/text/Format.h"

namespace Kelmo {

using Engine::FullScreenMode;
using Engine::String;

namespace {
constexpr const char* kToMouse = "Primary input: mouse ({0})";
constexpr const char* kToPen = "Primary input: pen ({0})";
constexpr const char* kToTouch = "Primary input: touch ({0})";
constexpr const char* kToGamepad = "Primary input: gamepad ({0})";
constexpr const char* kUnknownScreenMode = "Unknown full-screen mode {0}: no display mode.";
constexpr const char* kUnknownDisplayMode = "Display mode {0} has no full-screen mode; using exclusive full screen.";

using StateHandler = Engine::Delegate<void(std::shared_ptr<Engine::InputDevice>, Engine::InputEventPtr)>;
// The one handler every listener adds and removes: equal delegates, so a
// duplicate controller's removal takes out its own addition only.
StateHandler StateChangeHandler() { return StateHandler(&PlatformState::OnInputStateChange); }
} // namespace

// A square screen counts as landscape: 800 by 800 passes this test and fails the one in
// isPortrait, so for a given size exactly one of the two is true.
bool PlatformState::isLandscape() { return Engine::Screen::width() >= Engine::Screen::height(); }
bool PlatformState::isPortrait() { return Engine::Screen::width() < Engine::Screen::height(); }
DisplayMode PlatformState::displayMode() { return GetDisplayMode(Engine::Screen::fullScreenMode()); }
bool PlatformState::hasTouch() { return Engine::Touchscreen::current() != nullptr; }
bool PlatformState::hasMouse() { return Engine::Mouse::current() != nullptr; }
bool PlatformState::hasPen() { return Engine::Pen::current() != nullptr; }
bool PlatformState::hasKeyboard() { return Engine::Keyboard::current() != nullptr; }
bool PlatformState::hasGamepad() { return Engine::Gamepad::current() != nullptr; }

void PlatformState::InitializeStaticValues() {
    isDesktop_ = true;
    isTablet_ = false;
    supportsQuit_ = true;
}

// Starts must be paired with stops: calling this and StartInputListeners adds the same handler
// twice, and each stop call takes out one addition.
void PlatformState::StartListeners() { Engine::InputState::onChange += StateChangeHandler(); }
void PlatformState::StopListeners() { Engine::InputState::onChange -= StateChangeHandler(); }
void PlatformState::StartInputListeners() { StartListeners(); }
void PlatformState::StopInputListeners() { StopListeners(); }

void PlatformState::Update() {
    PollDisplay();
    // Written on every call, changed or not, so a cursor visibility set elsewhere lasts only until
    // the next Update.
    Engine::Cursor::visible(isUsingMouse_);
    Engine::Screen::sleepTimeout(isUsingGamepad_ ? Engine::SleepTimeout::NeverSleep
                                                 : Engine::SleepTimeout::SystemSetting);
}

void PlatformState::PollDisplay() {
    const int32_t width = Engine::Screen::width();
    const int32_t height = Engine::Screen::height();
    // The stored size starts at 0 by 0, so the first poll of a 1920 by 1080 screen counts as a
    // change; later polls at that size return here.
    if (width == lastScreenWidth && height == lastScreenHeight) return;
    // Listeners run while the stored size is still the old one.
    if (onChangeDisplay) onChangeDisplay();
    // Stores the size read before the callback, so a resize made by a listener still differs at
    // the next poll. A listener must not call PollDisplay itself: the old size is still stored,
    // and the callback would be raised again.
    lastScreenWidth = width;
    lastScreenHeight = height;
}

// Not reversible for every value: MaximizedWindow becomes Fullscreen, which GetFullScreenMode
// turns into ExclusiveFullScreen.
DisplayMode PlatformState::GetDisplayMode(FullScreenMode mode) {
    switch (mode) {
    case FullScreenMode::ExclusiveFullScreen: return DisplayMode::Fullscreen;
    case FullScreenMode::FullScreenWindow: return DisplayMode::Borderless;
    case FullScreenMode::MaximizedWindow: return DisplayMode::Fullscreen;
    case FullScreenMode::Windowed: return DisplayMode::Windowed;
    }
    Engine::Debug::LogWarning(Engine::Format(kUnknownScreenMode, static_cast<int32_t>(mode)));
    return DisplayMode::None;
}

FullScreenMode PlatformState::GetFullScreenMode(DisplayMode mode) {
    switch (mode) {
    case DisplayMode::Windowed: return FullScreenMode::Windowed;
    case DisplayMode::Borderless: return FullScreenMode::FullScreenWindow;
    case DisplayMode::Fullscreen: return FullScreenMode::ExclusiveFullScreen;
    // None leaves the switch to share the error path with values outside the enum.
    case DisplayMode::None: break;
    }
    Engine::Debug::LogError(Engine::Format(kUnknownDisplayMode, static_cast<int32_t>(mode)));
    return FullScreenMode::ExclusiveFullScreen;
}

void PlatformState::OnInputStateChange(std::shared_ptr<Engine::InputDevice> device, Engine::InputEventPtr eventPtr) {
    if (!eventPtr.valid() || !device) return;
    if (std::dynamic_pointer_cast<Engine::Keyboard>(device)) {
        // Typing fits both mouse and pen play, so a primary pen stays primary even when a mouse is
        // connected.
        if (isUsingMouse_ || isUsingPen_) return;
        // From touch, gamepad or no primary device, a key press moves to the mouse if there is
        // one, else to the pen; with neither, the primary device stays as it was.
        if (auto mouse = Engine::Mouse::current()) SetPrimaryInputToMouse(mouse);
        else if (auto pen = Engine::Pen::current()) SetPrimaryInputToPen(pen);
    } else if (auto mouse = std::dynamic_pointer_cast<Engine::Mouse>(device)) {
        if (!isUsingMouse_) SetPrimaryInputToMouse(mouse);
    } else if (auto touchscreen = std::dynamic_pointer_cast<Engine::Touchscreen>(device)) {
        if (!isUsingTouch_) SetPrimaryInputToTouch(touchscreen);
    } else if (auto gamepad = std::dynamic_pointer_cast<Engine::Gamepad>(device)) {
        // The press test reads the gamepad's controls, not the event, so a report with nothing
        // pressed cannot take over from the mouse.
        if (IsAnyButtonPressed(gamepad) && !isUsingGamepad_) SetPrimaryInputToGamepad(gamepad);
    } else if (auto pen = std::dynamic_pointer_cast<Engine::Pen>(device)) {
        if (!isUsingPen_) SetPrimaryInputToPen(pen);
    }
}

// Does not test whether the kind is already primary; the checks in OnInputStateChange do that, so
// a direct call to a SetPrimaryInputTo method raises the callbacks again. The flags are written
// first so that listeners see the new device.
void PlatformState::SetPrimary(Kind kind, const String& message) {
    Log(message);
    isUsingTouch_ = kind == Kind::Touch;
    isUsingMouse_ = kind == Kind::Mouse;
    isUsingGamepad_ = kind == Kind::Gamepad;
    isUsingPen_ = kind == Kind::Pen;
    // Points at the static callback itself. Each Kind needs a case below, or the pointer would
    // still be null when it is dereferenced.
    const Engine::Action<>* own = nullptr;
    switch (kind) {
    case Kind::Touch: own = &onChangeTouch; break;
    case Kind::Mouse: own = &onChangeMouse; break;
    case Kind::Gamepad: own = &onChangeGamepad; break;
    case Kind::Pen: own = &onChangePen; break;
    }
    // A listener may switch the device again from here: if an onChangeMouse listener selects the
    // pen, the pen's callbacks run in full first, then the outer call raises onChangeInput a
    // second time, with the pen flag set.
    if (*own) own->Invoke();
    if (onChangeInput) onChangeInput();
}

void PlatformState::SetPrimaryInputToMouse(const std::shared_ptr<Engine::Mouse>& mouse) {
    SetPrimary(Kind::Mouse, Engine::Format(kToMouse, mouse ? mouse->name() : String()));
}
void PlatformState::SetPrimaryInputToPen(const std::shared_ptr<Engine::Pen>& pen) {
    SetPrimary(Kind::Pen, Engine::Format(kToPen, pen ? pen->name() : String()));
}
void PlatformState::SetPrimaryInputToTouch(const std::shared_ptr<Engine::Touchscreen>& touchscreen) {
    SetPrimary(Kind::Touch, Engine::Format(kToTouch, touchscreen ? touchscreen->name() : String()));
}
void PlatformState::SetPrimaryInputToGamepad(const std::shared_ptr<Engine::Gamepad>& gamepad) {
    SetPrimary(Kind::Gamepad, Engine::Format(kToGamepad, gamepad ? gamepad->name() : String()));
}

bool PlatformState::IsAnyButtonPressed(const std::shared_ptr<Engine::Gamepad>& gamepad) {
    if (!gamepad) throw Engine::NullReferenceException();
    Engine::Gamepad& g = *gamepad;
    // Each stick and the d-pad count as four buttons, giving 24 entries. Only addresses are held,
    // so the table is for use within this call.
    const Engine::ButtonControl* buttons[] = {
        &g.leftStick().up(),  &g.leftStick().down(),  &g.leftStick().right(),  &g.leftStick().left(),
        &g.rightStick().up(), &g.rightStick().down(), &g.rightStick().right(), &g.rightStick().left(),
        &g.buttonNorth(),     &g.buttonSouth(),       &g.buttonEast(),         &g.buttonWest(),
        &g.startButton(),     &g.selectButton(),      &g.leftShoulder(),       &g.rightShoulder(),
        &g.leftTrigger(),     &g.rightTrigger(),      &g.leftStickButton(),    &g.rightStickButton(),
        &g.dpad().up(),       &g.dpad().down(),       &g.dpad().right(),       &g.dpad().left(),
    };
    for (const Engine::ButtonControl* b : buttons) {
        if (b->isPressed()) return true;
    }
    return false;
}

void PlatformState::Log(const String& message, const Engine::Object* context) { Engine::Debug::Log(message, context); }

} // namespace Kelmo
