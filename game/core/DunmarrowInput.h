#pragma once
// DunmarrowInput: the game's typed wrapper over its own copy of the input
// action asset, with the maps Battle, Tracking and UI and the control schemes
// NintendoSwitch and Standard. Every map and action is looked up once, in the
// constructor; the map views (Battle(), Tracking(), UI()) are small values
// holding only the wrapper's address, so reading an action through them
// allocates and searches nothing.
//
// Each map has a callback interface with one operation per action; one target
// per map can be hooked with the view's SetCallbacks, which unhooks the
// previous target first. Targets are held strongly while hooked.
//
// Every user makes its own wrapper: enabling or disabling in one never touches
// another. Dispose destroys the asset (at the end of the frame); the wrapper
// keeps its references, which then belong to a destroyed asset. A view must
// not outlive its wrapper.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"
#include "engine/input/InputControlScheme.h"

namespace DM {

using InputContext = Engine::InputAction::CallbackContext;

class IBattleActions {
public:
    virtual ~IBattleActions() = default;
    virtual void OnCancel(InputContext context) = 0;
    virtual void OnAbilityHotkey1(InputContext context) = 0;
    virtual void OnAbilityHotkey2(InputContext context) = 0;
    virtual void OnAbilityHotkey3(InputContext context) = 0;
    virtual void OnAbilityHotkey4(InputContext context) = 0;
    virtual void OnEndTurn(InputContext context) = 0;
    virtual void OnUseAbility(InputContext context) = 0;
    virtual void OnAim(InputContext context) = 0;
    virtual void OnNudgeLeft(InputContext context) = 0;
    virtual void OnNudgeRight(InputContext context) = 0;
    virtual void OnRotateLeft(InputContext context) = 0;
    virtual void OnRotateRight(InputContext context) = 0;
};

class ITrackingActions {
public:
    virtual ~ITrackingActions() = default;
    virtual void OnCursor(InputContext context) = 0;
    virtual void OnInteract(InputContext context) = 0;
};

class IUIActions {
public:
    virtual ~IUIActions() = default;
    virtual void OnMenu(InputContext context) = 0;
    virtual void OnCategoryRight(InputContext context) = 0;
    virtual void OnCategoryLeft(InputContext context) = 0;
    virtual void OnTrackedDeviceOrientation(InputContext context) = 0;
    virtual void OnTrackedDevicePosition(InputContext context) = 0;
    virtual void OnRightClick(InputContext context) = 0;
    virtual void OnMiddleClick(InputContext context) = 0;
    virtual void OnScrollWheel(InputContext context) = 0;
    virtual void OnDrag(InputContext context) = 0;
    virtual void OnClick(InputContext context) = 0;
    virtual void OnPoint(InputContext context) = 0;
    virtual void OnCancel(InputContext context) = 0;
    virtual void OnSubmit(InputContext context) = 0;
    virtual void OnNavigate(InputContext context) = 0;
};

class DunmarrowInput {
public:
    using ActionRef = std::shared_ptr<Engine::InputAction>;

    // A view of one map; `Target` is the map's callback interface.
    class BattleActions;
    class TrackingActions;
    class UIActions;

    // Builds the asset from the wrapper's JSON text and looks every map and
    // action up (ArgumentException when one is missing).
    DunmarrowInput();
    DunmarrowInput(const DunmarrowInput&) = delete;
    DunmarrowInput& operator=(const DunmarrowInput&) = delete;

    // The text of the action asset.
    static const char* const json;

    const std::shared_ptr<Engine::InputActionAsset>& asset() const noexcept { return asset_; }

    const std::optional<Engine::InputBinding>& bindingMask() const { return asset_->bindingMask(); }
    void bindingMask(const std::optional<Engine::InputBinding>& value) { asset_->bindingMask(value); }
    const std::optional<std::vector<std::shared_ptr<Engine::InputDevice>>>& devices() const { return asset_->devices(); }
    void devices(const std::optional<std::vector<std::shared_ptr<Engine::InputDevice>>>& value) { asset_->devices(value); }
    const std::vector<Engine::InputControlScheme>& controlSchemes() const { return asset_->controlSchemes(); }
    bool Contains(const ActionRef& action) const { return asset_->Contains(action); }
    std::vector<ActionRef> GetEnumerator() const { return asset_->GetEnumerator(); }
    void Enable() { asset_->Enable(); }
    void Disable() { asset_->Disable(); }
    // Destroys the asset with the engine's object destruction.
    void Dispose();

    BattleActions Battle();
    TrackingActions Tracking();
    UIActions UI();

    // IndexOutOfRangeException when the asset has no scheme of that name.
    const Engine::InputControlScheme& NintendoSwitchScheme();
    const Engine::InputControlScheme& StandardScheme();

    // Battle
    std::shared_ptr<Engine::InputActionMap> battleMap;
    std::shared_ptr<IBattleActions> battleCallbacks;
    ActionRef battleCancel, battleAbilityHotkey1, battleAbilityHotkey2, battleAbilityHotkey3, battleAbilityHotkey4,
        battleEndTurn, battleUseAbility, battleAim, battleNudgeLeft, battleNudgeRight, battleRotateLeft,
        battleRotateRight;
    // Tracking
    std::shared_ptr<Engine::InputActionMap> trackingMap;
    std::shared_ptr<ITrackingActions> trackingCallbacks;
    ActionRef trackingCursor, trackingInteract;
    // UI
    std::shared_ptr<Engine::InputActionMap> uiMap;
    std::shared_ptr<IUIActions> uiCallbacks;
    ActionRef uiMenu, uiCategoryRight, uiCategoryLeft, uiTrackedDeviceOrientation, uiTrackedDevicePosition,
        uiRightClick, uiMiddleClick, uiScrollWheel, uiDrag, uiClick, uiPoint, uiCancel, uiSubmit, uiNavigate;

    int32_t nintendoSwitchSchemeIndex = -1;
    int32_t standardSchemeIndex = -1;

private:
    const Engine::InputControlScheme& SchemeAt(int32_t& cachedIndex, const char* name);

    std::shared_ptr<Engine::InputActionAsset> asset_;
};

class DunmarrowInput::BattleActions {
public:
    explicit BattleActions(DunmarrowInput* wrapper) noexcept : m_Wrapper(wrapper) {}
    const ActionRef& Cancel() const noexcept { return m_Wrapper->battleCancel; }
    const ActionRef& AbilityHotkey1() const noexcept { return m_Wrapper->battleAbilityHotkey1; }
    const ActionRef& AbilityHotkey2() const noexcept { return m_Wrapper->battleAbilityHotkey2; }
    const ActionRef& AbilityHotkey3() const noexcept { return m_Wrapper->battleAbilityHotkey3; }
    const ActionRef& AbilityHotkey4() const noexcept { return m_Wrapper->battleAbilityHotkey4; }
    const ActionRef& EndTurn() const noexcept { return m_Wrapper->battleEndTurn; }
    const ActionRef& UseAbility() const noexcept { return m_Wrapper->battleUseAbility; }
    const ActionRef& Aim() const noexcept { return m_Wrapper->battleAim; }
    const ActionRef& NudgeLeft() const noexcept { return m_Wrapper->battleNudgeLeft; }
    const ActionRef& NudgeRight() const noexcept { return m_Wrapper->battleNudgeRight; }
    const ActionRef& RotateLeft() const noexcept { return m_Wrapper->battleRotateLeft; }
    const ActionRef& RotateRight() const noexcept { return m_Wrapper->battleRotateRight; }
    const std::shared_ptr<Engine::InputActionMap>& Get() const noexcept { return m_Wrapper->battleMap; }
    void Enable() const { Get()->Enable(); }
    void Disable() const { Get()->Disable(); }
    bool enabled() const { return Get()->enabled(); }
    operator std::shared_ptr<Engine::InputActionMap>() const noexcept { return Get(); }
    void SetCallbacks(std::shared_ptr<IBattleActions> target) const;

private:
    DunmarrowInput* m_Wrapper;
};

class DunmarrowInput::TrackingActions {
public:
    explicit TrackingActions(DunmarrowInput* wrapper) noexcept : m_Wrapper(wrapper) {}
    const ActionRef& Cursor() const noexcept { return m_Wrapper->trackingCursor; }
    const ActionRef& Interact() const noexcept { return m_Wrapper->trackingInteract; }
    const std::shared_ptr<Engine::InputActionMap>& Get() const noexcept { return m_Wrapper->trackingMap; }
    void Enable() const { Get()->Enable(); }
    void Disable() const { Get()->Disable(); }
    bool enabled() const { return Get()->enabled(); }
    operator std::shared_ptr<Engine::InputActionMap>() const noexcept { return Get(); }
    void SetCallbacks(std::shared_ptr<ITrackingActions> target) const;

private:
    DunmarrowInput* m_Wrapper;
};

class DunmarrowInput::UIActions {
public:
    explicit UIActions(DunmarrowInput* wrapper) noexcept : m_Wrapper(wrapper) {}
    const ActionRef& Menu() const noexcept { return m_Wrapper->uiMenu; }
    const ActionRef& CategoryRight() const noexcept { return m_Wrapper->uiCategoryRight; }
    const ActionRef& CategoryLeft() const noexcept { return m_Wrapper->uiCategoryLeft; }
    const ActionRef& TrackedDeviceOrientation() const noexcept { return m_Wrapper->uiTrackedDeviceOrientation; }
    const ActionRef& TrackedDevicePosition() const noexcept { return m_Wrapper->uiTrackedDevicePosition; }
    const ActionRef& RightClick() const noexcept { return m_Wrapper->uiRightClick; }
    const ActionRef& MiddleClick() const noexcept { return m_Wrapper->uiMiddleClick; }
    const ActionRef& ScrollWheel() const noexcept { return m_Wrapper->uiScrollWheel; }
    const ActionRef& Drag() const noexcept { return m_Wrapper->uiDrag; }
    const ActionRef& Click() const noexcept { return m_Wrapper->uiClick; }
    const ActionRef& Point() const noexcept { return m_Wrapper->uiPoint; }
    const ActionRef& Cancel() const noexcept { return m_Wrapper->uiCancel; }
    const ActionRef& Submit() const noexcept { return m_Wrapper->uiSubmit; }
    const ActionRef& Navigate() const noexcept { return m_Wrapper->uiNavigate; }
    const std::shared_ptr<Engine::InputActionMap>& Get() const noexcept { return m_Wrapper->uiMap; }
    void Enable() const { Get()->Enable(); }
    void Disable() const { Get()->Disable(); }
    bool enabled() const { return Get()->enabled(); }
    operator std::shared_ptr<Engine::InputActionMap>() const noexcept { return Get(); }
    void SetCallbacks(std::shared_ptr<IUIActions> target) const;

private:
    DunmarrowInput* m_Wrapper;
};

inline DunmarrowInput::BattleActions DunmarrowInput::Battle() { return BattleActions(this); }
inline DunmarrowInput::TrackingActions DunmarrowInput::Tracking() { return TrackingActions(this); }
inline DunmarrowInput::UIActions DunmarrowInput::UI() { return UIActions(this); }

} // namespace DM
