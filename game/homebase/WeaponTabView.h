#pragma once
// WeaponTabView: one weapon-type tab of the weapon select menu; a locked tab
// shows its locked label and cannot be clicked.
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/WeaponType.h"
#include "kelmo/ui/ToggleButton.h"

namespace DM {

class WeaponTabView : public Engine::MonoBehaviour {
    ENGINE_TYPE(WeaponTabView, Engine::MonoBehaviour)
public:
    WeaponTabView() = default;

    Engine::Action<Engine::Ref<WeaponTabView>> onToggled;

    // Serialized.
    Engine::Ref<Engine::Behaviour> normalLabel;
    Engine::Ref<Engine::Behaviour> lockedLabel;
    Engine::Ref<Kelmo::ToggleButton> tabToggle;
    WeaponType weapon = WeaponType::Sword;

    const Engine::Ref<Kelmo::ToggleButton>& toggle() const noexcept { return tabToggle; }
    WeaponType weaponType() const noexcept { return weapon; }

    void SetIsLocked(bool locked);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTabClicked();
};

} // namespace DM
