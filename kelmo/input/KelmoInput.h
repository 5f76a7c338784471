#pragma once
// KelmoInput: the one persistent input service. It sits on the object's
// PlayerInput, whose actions asset holds every action, and turns actions into
// states that stay fixed for one update (see ActionWatcher): went down, held,
// a repeat tick, went up. On top of them it offers navigation intents
// (confirm, cancel and four directions, as a press and as a repeating press)
// read through named navigation schemes, and a count of disable requests that
// silences every intent and disables the watched actions while any is held.
//
// Frame order: the service's Update takes one state per watched action once
// a frame; every query answers from the last update, so a component updated
// before the service in a frame sees the previous update's states.
//
// Source files: KelmoInput.cpp (life cycle, actions, intents),
// KelmoInputPointers.cpp (the pointer side), KelmoInputGamepads.cpp (gamepad
// tracking and its diagnostic log).
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Dictionary.h"
#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/input/EnhancedTouch.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputDevice.h"
#include "engine/input/PlayerInput.h"
#include "kelmo/addressables/AddressableMonoBehaviour.h"
#include "kelmo/input/ActionWatcher.h"
#include "kelmo/input/GenericPointer.h"
#include "kelmo/input/NavigationScheme.h"

namespace Engine {
class Camera;
class Pointer;
} // namespace Engine

namespace Kelmo {

class KelmoInput : public AddressableMonoBehaviour {
    ENGINE_TYPE(KelmoInput, AddressableMonoBehaviour)
public:
    // The live instance.
    static inline Engine::Ref<KelmoInput> I;

    KelmoInput();
    ~KelmoInput() override;

    // Serialized: the named navigation schemes.
    std::vector<NavigationScheme> navigationSchemes;
    // Serialized: the focus registry logs its bookkeeping when set.
    bool logDebug = true;

    // Taken from the object's PlayerInput in Awake; its asset is the source of every action.
    Engine::Ref<Engine::PlayerInput> playerInput() const { return playerInput_; }
    void playerInput(const Engine::Ref<Engine::PlayerInput>& value) { playerInput_ = value; }

    // Disable requests held.
    int32_t disableRequestCount = 0;
    // The action and touch processors have not been started yet.
    bool startPending = true;
    // Actions already looked up by name.
    Engine::Dictionary<Engine::String, std::shared_ptr<Engine::InputAction>> actionCache;
    // Serialized: seconds from a press to the first repeat interval.
    float defaultRepeatDelay = 0.35f;
    // Serialized: repeat ticks per second once the delay has passed.
    float defaultRepeatRate = 10.0f;
    // The watched actions; made by the first update (or the first watch) and
    // dropped when the service is destroyed.
    std::shared_ptr<Engine::Dictionary<std::shared_ptr<Engine::InputAction>, std::shared_ptr<ActionWatcher>>>
        actionWatchers;

    // -- Pointers (KelmoInputPointers.cpp) -----------------------------------

    // Raised for every detected flick.
    Engine::Action<std::shared_ptr<Flick>> onFlick;
    // Raised when the left-click (right-click) action triggers, with lastPointerPosition.
    Engine::Action<Engine::Vector2> onLeftClick;
    Engine::Action<Engine::Vector2> onRightClick;
    // Serialized: names of the click actions.
    Engine::String leftClickAction = "LeftClick";
    Engine::String rightClickAction = "RightClick";
    // Serialized (header "Touch Processing"): the press action that drives pointer phases.
    Engine::String clickAction = "Click";
    // The reused buffer that allPointers returns.
    Engine::List<GenericPointer> pointers;
    // Trackers to drop at the end of an update.
    Engine::List<std::shared_ptr<PointerTracker>> finishedTrackers;
    // One tracker per active pointer, by pointer id.
    Engine::Dictionary<int32_t, std::shared_ptr<PointerTracker>> trackers;
    // Real time and screen position of the last mouse or pen press.
    double lastPressTime = 0.0;
    Engine::Vector2 lastPressPosition;
    // Position of the current pointer at the last update that had one.
    Engine::Vector2 lastPointerPosition;

    // The primary device's pointer: the mouse or the pen when primary, else the
    // first active touch. None when there is none, when the primary device is
    // gone, or when its press began (or, idle, it rests) on a blocking canvas.
    std::optional<GenericPointer> currentPointer();
    // Every pointer now: the primary mouse (else pen) and every active touch.
    // The service's reused buffer, valid until the next call.
    Engine::List<GenericPointer>& allPointers();
    std::optional<GenericPointer> GetPointerData(const std::shared_ptr<Engine::Pointer>& device);
    std::optional<GenericPointer> GetPointerData(const Engine::EnhancedTouch::Touch& touch);
    // The click action is held.
    bool isDragging();
    bool hasActivePointer();

    // A stroke of at least 2 % of the larger screen side, fast enough for its length.
    static bool DoesPassFlickThreshold(const PointerTracker& tracker, const GenericPointer& pointer);
    static bool IsOverlappingCanvas(Engine::Vector3 screenPosition);

    // Screen and world coordinates; a missing or destroyed camera stands for Camera.main.
    static Engine::Vector3 ScreenPos(Engine::Vector3 worldPosition, Engine::Ref<Engine::Camera> camera = {});
    // One unit in front of the camera for a screen position of depth 0.
    static Engine::Vector3 WorldPos(Engine::Vector3 screenPosition, Engine::Ref<Engine::Camera> camera = {});
    // The point where the ray through the screen position meets the plane, at
    // the distance the plane cast reports whether or not it hit.
    static Engine::Vector3 WorldPos(Engine::Vector3 screenPosition, Engine::Vector3 planeNormal,
                                    Engine::Vector3 planePoint, Engine::Ref<Engine::Camera> camera = {});
    // The world extent of a screen-space vector one unit in front of the camera.
    static Engine::Vector3 WorldScale(Engine::Vector3 screenVector, Engine::Ref<Engine::Camera> camera = {});
    // Both edges included.
    static bool IsOnScreen(Engine::Vector2 position);

    void UpdateTrackers();

    // Serialized: the console build's scheme name; not read.
    Engine::String switchSchemeName = "Console";

    // Gamepad tracking (see ManageCurrentPad).
    Engine::List<std::shared_ptr<Engine::InputDevice>> currentDevices;
    Engine::List<std::shared_ptr<Engine::InputDevice>> previousDevices;
    Engine::List<std::shared_ptr<Engine::InputDevice>> addedDevices;
    Engine::List<std::shared_ptr<Engine::InputDevice>> removedDevices;
    std::shared_ptr<Engine::InputDevice> currentPad;

    bool isDisabled() const noexcept { return disableRequestCount > 0; }

    // -- Actions -------------------------------------------------------------

    // The action of that name (cached), enabled, also while disable requests
    // are held. KeyNotFoundException when the asset has no such action.
    std::shared_ptr<Engine::InputAction> GetAction(const Engine::String& name);
    // Performed in this frame's input update.
    bool IsActionTriggered(const Engine::String& name);
    Engine::Vector2 GetActionVector(const Engine::String& name);
    float GetActionFloat(const Engine::String& name);

    // Watches `action` (-1 stands for the default delay or rate; any other
    // value, 0 included, is used as given: rate 0 never repeats). An action
    // already watched keeps its watcher and timings. Does not enable the action.
    void StartProcessingAction(const std::shared_ptr<Engine::InputAction>& action, float repeatDelay = -1.0f,
                               float repeatRate = -1.0f);
    void StopProcessingAction(const std::shared_ptr<Engine::InputAction>& action);

    // The watcher's state. The forms by name go through GetAction (and so
    // enable the action). An action without a watcher logs an error and
    // throws KeyNotFoundException. Disable requests do not block these.
    bool IsActionDown(const Engine::String& name);
    bool IsActionDown(const std::shared_ptr<Engine::InputAction>& action);
    bool IsActionOn(const Engine::String& name);
    bool IsActionOn(const std::shared_ptr<Engine::InputAction>& action);
    bool IsActionUp(const Engine::String& name);
    bool IsActionUp(const std::shared_ptr<Engine::InputAction>& action);
    bool IsActionRepeating(const Engine::String& name);
    bool IsActionRepeating(const std::shared_ptr<Engine::InputAction>& action);
    float GetActionLifetime(const Engine::String& name);
    float GetActionLifetime(const std::shared_ptr<Engine::InputAction>& action);

    // Counted, with a floor of 0. The first request disables every watched
    // action (an action in progress is canceled, so a held control passes
    // through Up); the last removal enables them again.
    void AddDisableRequest();
    void RemoveDisableRequest();

    // -- Navigation ----------------------------------------------------------

    // A copy of the first scheme of that name (ordinal); an unknown name logs
    // an error and gives an empty scheme, whose intents all answer false.
    NavigationScheme GetNavigation(const Engine::String& schemeName);

    // Each false while disabled, before any action is looked at. Axis schemes
    // test the sign of the axis value strictly (no dead zone).
    bool IsIntentButtonDown(const Engine::String& schemeName);
    bool IsConfirmButtonDown(const Engine::String& schemeName);
    bool IsCancelButtonDown(const Engine::String& schemeName);
    bool IsLeftButtonDown(const Engine::String& schemeName);
    bool IsRightButtonDown(const Engine::String& schemeName);
    bool IsUpButtonDown(const Engine::String& schemeName);
    bool IsDownButtonDown(const Engine::String& schemeName);
    bool IsLeftButtonRepeating(const Engine::String& schemeName);
    bool IsRightButtonRepeating(const Engine::String& schemeName);
    bool IsUpButtonRepeating(const Engine::String& schemeName);
    bool IsDownButtonRepeating(const Engine::String& schemeName);

    // -- The action processor (driven by Update and OnDestroy) ---------------

    void StartActionProcessor();
    void StartProcessing(const Engine::String& actionName, const Engine::String& schemeName);
    void UpdateActionProcessor();
    void StopActionProcessor();
    void SetActionProcessorEnabled(bool enabled);

    // -- Gamepad tracking and diagnostics ------------------------------------

    // Notices devices added and removed since the last call (and logs them),
    // keeps following the current gamepad until it is removed, then the first
    // gamepad; returns it (null when there is none).
    std::shared_ptr<Engine::InputDevice> ManageCurrentPad();
    // Holding the left shoulder and pressing the right one on any gamepad logs every gamepad.
    void HandleLogAllGamepads();
    static Engine::String GetPlatformPadInfoString(const std::shared_ptr<Engine::InputDevice>& device);
    template <class TDevice>
    static Engine::String MultipleInputDevicesToString(const std::vector<std::shared_ptr<TDevice>>& devices) {
        Engine::String text = DevicesStart();
        for (const auto& device : devices) text = text + GetPlatformPadInfoString(device) + DevicesSeparator();
        return text;
    }
    // Logs `message` stamped with the frame count.
    static void DebugLogAtFrame(const Engine::String& message);

    // Console hooks: without effect in this build.
    void AwakeSwitchInput() {}
    void UpdateSwitchInput() {}
    void Switch_Init() {}
    bool Switch_ControllerSupportIsActive() { return false; }
    template <class TDevice>
    bool Switch_IsDebugPad(const std::shared_ptr<TDevice>&) {
        return false;
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The pointer side: started by the first update, updated after the action
    // watchers, stopped when the service is destroyed.
    void StartTouchProcessor();
    void UpdateTouchProcessor();
    void StopTouchProcessor();

    const std::shared_ptr<ActionWatcher>& WatcherFor(const std::shared_ptr<Engine::InputAction>& action,
                                                     const char* query) const;
    static Engine::String DevicesStart();
    static Engine::String DevicesSeparator();

    Engine::Ref<Engine::PlayerInput> playerInput_;
    // Set in Awake on the instance that became I; a duplicate stays inert.
    bool live_ = false;
};

} // namespace Kelmo
