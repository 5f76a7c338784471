#pragma once
// ToggleGroup: at most one of its toggles is on; with allowSwitchOff false, at
// least one stays on once any was. Toggles register when enabled (and leave
// when disabled), so m_Toggles is in the order they were enabled.
#include <vector>

#include "engine/core/List.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Toggle;

class ToggleGroup : public UIBehaviour {
    ENGINE_TYPE(ToggleGroup, UIBehaviour)
public:
    ToggleGroup() = default;

    bool allowSwitchOff() const noexcept { return m_AllowSwitchOff; }
    void allowSwitchOff(bool value) { m_AllowSwitchOff = value; }

    // `toggle` was turned on: turns every other toggle off (with or without
    // their events). ArgumentException when the toggle is not in the group.
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
    void UnregisterToggle(Toggle* toggle);
    void RegisterToggle(Toggle* toggle);
    // Without switch-off, turns the first toggle on when none is; with several
    // on, keeps the first and turns the others off.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    Ref<Toggle> GetFirstActiveToggle() const;
    // Turns every toggle off, also in a group without switch-off.
    void SetAllTogglesOff(bool sendCallback = true);

protected:
    void Start() override;
    void OnEnable() override;

    bool m_AllowSwitchOff = false;
    List<Ref<Toggle>> m_Toggles;

private:
    void ValidateToggleIsInGroup(Toggle* toggle) const;
};

} // namespace Engine
