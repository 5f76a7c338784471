#pragma once
// PlatformState: what kind of machine and input the game runs with: desktop
// or tablet, whether quitting is offered, the screen's shape and display mode,
// which input devices exist, and the primary input device (the one the player
// is using now: mouse, pen, touch or gamepad; none before the first input).
//
// The primary device switches on the input system's raw state changes
// (OnInputStateChange): any keyboard or mouse event makes the mouse primary (a
// key counts as mouse-and-keyboard play; the pen stands in where there is no
// mouse), a touch makes touch primary, a pen event the pen, and a gamepad
// report only when it presses something past the press point. A switch to the
// kind already primary is skipped, so each change of device raises once: the
// kind's callback, then onChangeInput. Update (once a frame) polls the screen
// size, raising onChangeDisplay before it stores the new size, hides the
// cursor unless the mouse is primary and keeps the screen awake while a
// gamepad is.
#include <cstdint>
#include <memory>

#include "engine/core/Delegate.h"
#include "engine/core/Screen.h"
#include "engine/core/String.h"
#include "engine/input/InputEvent.h"

namespace Engine {
class InputDevice;
class Mouse;
class Pen;
class Touchscreen;
class Gamepad;
class Object;
} // namespace Engine

namespace Kelmo {

enum class DisplayMode : int32_t { None = 0, Windowed = 1, Borderless = 2, Fullscreen = 3 };

class PlatformState {
public:
    PlatformState() = delete;

    static bool isDesktop() noexcept { return isDesktop_; }
    static void isDesktop(bool value) noexcept { isDesktop_ = value; }
    static bool isTablet() noexcept { return isTablet_; }
    static void isTablet(bool value) noexcept { isTablet_ = value; }
    static bool supportsQuit() noexcept { return supportsQuit_; }
    static void supportsQuit(bool value) noexcept { supportsQuit_ = value; }

    // Raised when the screen size changes.
    static inline Engine::Action<> onChangeDisplay;
    // The screen size seen by the last poll.
    static inline int32_t lastScreenWidth = 0;
    static inline int32_t lastScreenHeight = 0;
    // Raised after every switch of the primary device, after the kind's own callback.
    static inline Engine::Action<> onChangeInput;
    static inline Engine::Action<> onChangeTouch;
    static inline Engine::Action<> onChangeGamepad;
    static inline Engine::Action<> onChangeMouse;
    static inline Engine::Action<> onChangePen;

    // The primary device: at most one is true.
    static bool isUsingTouch() noexcept { return isUsingTouch_; }
    static void isUsingTouch(bool value) noexcept { isUsingTouch_ = value; }
    static bool isUsingMouse() noexcept { return isUsingMouse_; }
    static void isUsingMouse(bool value) noexcept { isUsingMouse_ = value; }
    static bool isUsingGamepad() noexcept { return isUsingGamepad_; }
    static void isUsingGamepad(bool value) noexcept { isUsingGamepad_ = value; }
    static bool isUsingPen() noexcept { return isUsingPen_; }
    static void isUsingPen(bool value) noexcept { isUsingPen_ = value; }

    static bool isLandscape();
    static bool isPortrait();
    static DisplayMode displayMode();
    static bool canChangeResolution() noexcept { return isDesktop_; }
    static bool hasTouch();
    static bool hasMouse();
    static bool hasPen();
    static bool hasKeyboard();
    static bool hasGamepad();

    // Desktop, no tablet, quitting offered.
    static void InitializeStaticValues();
    // Listens to the input system's state changes (the twins do the same).
    static void StartListeners();
    static void StopListeners();
    static void StartInputListeners();
    static void StopInputListeners();

    // Once a frame: polls the screen, then applies the cursor and the sleep timeout.
    static void Update();
    static void PollDisplay();

    // Exclusive full screen and maximized window give Fullscreen, a full-screen
    // window Borderless, windowed Windowed; another value logs a warning and gives None.
    static DisplayMode GetDisplayMode(Engine::FullScreenMode mode);
    // The reverse; None or another value logs an error and gives exclusive full screen.
    static Engine::FullScreenMode GetFullScreenMode(DisplayMode mode);

    static void OnInputStateChange(std::shared_ptr<Engine::InputDevice> device, Engine::InputEventPtr eventPtr);
    static void SetPrimaryInputToMouse(const std::shared_ptr<Engine::Mouse>& mouse);
    static void SetPrimaryInputToPen(const std::shared_ptr<Engine::Pen>& pen);
    static void SetPrimaryInputToTouch(const std::shared_ptr<Engine::Touchscreen>& touchscreen);
    static void SetPrimaryInputToGamepad(const std::shared_ptr<Engine::Gamepad>& gamepad);
    // Any stick direction, face button, start, select, shoulder, trigger,
    // stick press or d-pad direction pressed past its press point.
    static bool IsAnyButtonPressed(const std::shared_ptr<Engine::Gamepad>& gamepad);

    static void Log(const Engine::String& message, const Engine::Object* context = nullptr);

private:
    enum class Kind { Touch, Mouse, Gamepad, Pen };
    static void SetPrimary(Kind kind, const Engine::String& message);

    static inline bool isDesktop_ = false;
    static inline bool isTablet_ = false;
    static inline bool supportsQuit_ = false;
    static inline bool isUsingTouch_ = false;
    static inline bool isUsingMouse_ = false;
    static inline bool isUsingGamepad_ = false;
    static inline bool isUsingPen_ = false;
};

} // namespace Kelmo
