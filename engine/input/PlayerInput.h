#pragma once
// PlayerInput: the component that gives one player an actions asset, a
// control scheme and the devices paired with it.
//
// On enable it picks a control scheme: the default scheme when its device
// requirements are met by the added devices, else the first scheme of the
// asset that is; the asset's binding mask then selects that scheme's binding
// group and its devices are paired. An asset without schemes pairs every
// device and sets no mask. The default action map, when named, is enabled
// (and disabled again on disable).
//
// Unless neverAutoSwitchControlSchemes, an event that leaves some control of
// an unpaired device actuated at or above the press point switches to the
// first scheme that supports that device and is met by the added devices
// (that device first); onControlsChanged is raised. A player left without a
// scheme tries again when a device is added.
#include <memory>
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/input/CallbackList.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"

namespace Engine {

class PlayerInput : public MonoBehaviour {
    ENGINE_TYPE(PlayerInput, MonoBehaviour)
public:
    PlayerInput();
    ~PlayerInput() override;

    Ref<InputActionAsset> actions() const { return m_Actions; }
    // Setting the asset of an enabled player starts over with the new asset.
    void actions(const Ref<InputActionAsset>& value);
    // The scheme in use (null when none).
    const String& currentControlScheme() const noexcept { return currentScheme_; }
    const String& defaultControlScheme() const noexcept { return m_DefaultControlScheme; }
    void defaultControlScheme(const String& value) { m_DefaultControlScheme = value; }
    const String& defaultActionMap() const noexcept { return m_DefaultActionMap; }
    void defaultActionMap(const String& value) { m_DefaultActionMap = value; }
    bool neverAutoSwitchControlSchemes() const noexcept { return m_NeverAutoSwitchControlSchemes; }
    void neverAutoSwitchControlSchemes(bool value) { m_NeverAutoSwitchControlSchemes = value; }

    std::shared_ptr<InputActionMap> currentActionMap() const { return currentMap_; }
    // Disables the current map and enables the named one (an error is logged
    // when the asset has no such map).
    void SwitchCurrentActionMap(const String& mapName);
    // The devices paired with the player.
    const std::vector<std::shared_ptr<InputDevice>>& devices() const noexcept { return paired_; }
    // False (and nothing changes) when the asset has no such scheme or the
    // added devices do not meet it.
    bool SwitchCurrentControlScheme(const String& schemeName);
    bool inputIsActive() const;

    CallbackList<Ref<PlayerInput>> onControlsChanged;

    // The enabled players, in the order they were enabled.
    static std::vector<Ref<PlayerInput>> all();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Activate();
    void Deactivate();
    bool TrySelectScheme(const std::shared_ptr<InputDevice>& favor);
    void ApplyScheme(const InputControlScheme* scheme, std::vector<std::shared_ptr<InputDevice>> devices);
    void OnStateChange(std::shared_ptr<InputDevice> device, InputEventPtr eventPtr);
    void OnDeviceChange(std::shared_ptr<InputDevice> device, InputDeviceChange change);

    // Serialized.
    Ref<InputActionAsset> m_Actions;
    String m_DefaultControlScheme;
    String m_DefaultActionMap;
    bool m_NeverAutoSwitchControlSchemes = false;

    String currentScheme_;
    std::vector<std::shared_ptr<InputDevice>> paired_;
    std::shared_ptr<InputActionMap> currentMap_;
    bool listening_ = false;
};

} // namespace Engine
