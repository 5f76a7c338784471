/*
 * Keeps a player's control scheme, paired devices and enabled action map in step with its asset
 * and the input system. Activate lists the player, subscribes to state and device changes, then
 * selects a scheme and enables the default map; Deactivate undoes the listing, the subscriptions
 * and the map. Scheme changes go through ApplyScheme, which sets the scheme name, the pairing and
 * the asset's binding mask together. The two change handlers use that same route, so a scheme can
 * change at any time while the player is enabled.
 */
#include "engine/input/PlayerInput.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/input/InputState.h"
#include "engine/input/InputSystem.h"

namespace Engine {

ENGINE_DEFINE_TYPE(PlayerInput, "Engine") {
    type.Field("actions", &PlayerInput::m_Actions, FieldAccess::Private);
    type.Field("defaultControlScheme", &PlayerInput::m_DefaultControlScheme, FieldAccess::Private);
    type.Field("defaultActionMap", &PlayerInput::m_DefaultActionMap, FieldAccess::Private);
    type.Field("neverAutoSwitchControlSchemes", &PlayerInput::m_NeverAutoSwitchControlSchemes, FieldAccess::Private);
}

namespace {
// Holds raw, non-owning pointers, so a player must be taken out before it is destroyed. Deactivate
// does this, and the destructor repeats it, which does nothing if the entry is already gone.
std::vector<PlayerInput*>& Players() {
    static std::vector<PlayerInput*> players;
    return players;
}
} // namespace

PlayerInput::PlayerInput() { InputSystem::EnsureInstalled(); }

PlayerInput::~PlayerInput() { std::erase(Players(), this); }

std::vector<Ref<PlayerInput>> PlayerInput::all() {
    std::vector<Ref<PlayerInput>> out;
    for (PlayerInput* p : Players()) {
        Ref<PlayerInput> r(p);
        if (r) out.push_back(r);
    }
    return out;
}

void PlayerInput::actions(const Ref<InputActionAsset>& value) {
    bool wasListening = listening_;
    // Must run before the fields below are cleared, because Deactivate disables the old map
    // through currentMap_.
    if (wasListening) Deactivate();
    m_Actions = value;
    currentScheme_ = String();
    paired_.clear();
    currentMap_.reset();
    if (wasListening) Activate();
}

bool PlayerInput::inputIsActive() const { return currentMap_ && currentMap_->enabled(); }

void PlayerInput::OnEnable() { Activate(); }

void PlayerInput::OnDisable() { Deactivate(); }

void PlayerInput::Activate() {
    // Makes a repeated call harmless: the player is not listed or subscribed twice.
    if (listening_) return;
    listening_ = true;
    Players().push_back(this);
    InputState::onChange += Delegate<void(std::shared_ptr<InputDevice>, InputEventPtr)>(this, &PlayerInput::OnStateChange);
    InputSystem::onDeviceChange += Delegate<void(std::shared_ptr<InputDevice>, InputDeviceChange)>(this, &PlayerInput::OnDeviceChange);
    InputActionAsset* asset = m_Actions.get();
    // A player without an asset stays listed and subscribed but has no scheme or map; both
    // handlers check for the asset too.
    if (!asset) return;
    // Selecting the scheme first means the default map is enabled with the binding mask already in
    // place.
    TrySelectScheme(nullptr);
    if (!String::IsNullOrEmpty(m_DefaultActionMap)) SwitchCurrentActionMap(m_DefaultActionMap);
}

void PlayerInput::Deactivate() {
    if (!listening_) return;
    listening_ = false;
    std::erase(Players(), this);
    InputState::onChange -= Delegate<void(std::shared_ptr<InputDevice>, InputEventPtr)>(this, &PlayerInput::OnStateChange);
    InputSystem::onDeviceChange -= Delegate<void(std::shared_ptr<InputDevice>, InputDeviceChange)>(this, &PlayerInput::OnDeviceChange);
    if (currentMap_) currentMap_->Disable();
}

void PlayerInput::SwitchCurrentActionMap(const String& mapName) {
    InputActionAsset* asset = m_Actions.get();
    auto map = asset ? asset->FindActionMap(mapName) : nullptr;
    if (!map) {
        Debug::LogError("PlayerInput: no action map '" + mapName + "' in the actions asset.", this);
        return;
    }
    // Switching to the map already in use skips the disable, so its actions are not interrupted.
    if (currentMap_ && currentMap_ != map) currentMap_->Disable();
    currentMap_ = map;
    currentMap_->Enable();
}

void PlayerInput::ApplyScheme(const InputControlScheme* scheme, std::vector<std::shared_ptr<InputDevice>> devices) {
    currentScheme_ = scheme ? scheme->name() : String();
    paired_ = std::move(devices);
    if (InputActionAsset* asset = m_Actions.get()) {
        if (scheme) asset->bindingMask(InputBinding::MaskByGroup(scheme->bindingGroup()));
        else asset->bindingMask(std::nullopt);
    }
}

// Applies the first scheme the added devices satisfy and returns whether one was applied; on
// failure the current scheme and pairing stay. With `favor`, schemes that do not support that
// device are passed over and the default scheme gets no priority. Without it, the default is tried
// first, and a missing or unmet default falls through to asset order.
bool PlayerInput::TrySelectScheme(const std::shared_ptr<InputDevice>& favor) {
    InputActionAsset* asset = m_Actions.get();
    if (!asset) return false;
    const auto& schemes = asset->controlSchemes();
    auto available = InputSystem::devices();
    if (schemes.empty()) {
        ApplyScheme(nullptr, available);
        return true;
    }
    auto attempt = [&](const InputControlScheme& scheme) {
        if (favor && !scheme.SupportsDevice(*favor)) return false;
        auto match = scheme.PickDevicesFrom(available, favor);
        if (!match.isSuccessfulMatch) return false;
        ApplyScheme(&scheme, std::move(match.devices));
        return true;
    };
    if (!favor && !String::IsNullOrEmpty(m_DefaultControlScheme)) {
        if (auto scheme = asset->FindControlScheme(m_DefaultControlScheme); scheme && attempt(*scheme)) return true;
    }
    for (const auto& scheme : schemes) {
        if (attempt(scheme)) return true;
    }
    return false;
}

bool PlayerInput::SwitchCurrentControlScheme(const String& schemeName) {
    InputActionAsset* asset = m_Actions.get();
    if (!asset) return false;
    auto scheme = asset->FindControlScheme(schemeName);
    if (!scheme) return false;
    auto match = scheme->PickDevicesFrom(InputSystem::devices());
    if (!match.isSuccessfulMatch) return false;
    ApplyScheme(&*scheme, std::move(match.devices));
    // Raised even when the named scheme was already in use, unlike the automatic switch in
    // OnStateChange.
    onControlsChanged.Invoke(Ref<PlayerInput>(this));
    return true;
}

void PlayerInput::OnStateChange(std::shared_ptr<InputDevice> device, InputEventPtr eventPtr) {
    if (!eventPtr.valid() || !device || m_NeverAutoSwitchControlSchemes || !m_Actions) return;
    if (std::find(paired_.begin(), paired_.end(), device) != paired_.end()) return;
    const float pressPoint = InputSystem::settings().defaultButtonPressPoint;
    // One control is enough: with a press point of 0.5, a trigger at 0.6 counts as use, while a
    // stick resting at 0.1 does not.
    bool used = std::any_of(device->allControls().begin(), device->allControls().end(),
                            [&](const InputControl* c) { return c->EvaluateMagnitude() >= pressPoint; });
    if (!used) return;
    String before = currentScheme_;
    // Names are compared, so moving to another device under the same scheme replaces the pairing
    // without raising the event.
    if (TrySelectScheme(device) && currentScheme_ != before) onControlsChanged.Invoke(Ref<PlayerInput>(this));
}

void PlayerInput::OnDeviceChange(std::shared_ptr<InputDevice> device, InputDeviceChange change) {
    if (change == InputDeviceChange::Removed) {
        // Only the pairing is dropped; the scheme and its binding mask stay.
        std::erase(paired_, device);
        return;
    }
    // An asset without schemes always has a null scheme name, hence the check for an empty list.
    // There, a device added later is paired by OnStateChange once it is used.
    if (change == InputDeviceChange::Added && currentScheme_.IsNull() && m_Actions && !m_Actions->controlSchemes().empty()) {
        if (TrySelectScheme(nullptr)) onControlsChanged.Invoke(Ref<PlayerInput>(this));
    }
}

} // namespace Engine
