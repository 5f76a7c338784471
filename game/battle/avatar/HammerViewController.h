#pragma once
// HammerViewController: the hammer's turn. Actions are refilled at each turn
// start and lost at its end; every ability but a consumable costs one. Using
// a hammer ability builds its Inertia by one at its end; paying for any
// ability takes one Inertia from every other hammer ability.
#include "engine/core/Ref.h"
#include "game/battle/avatar/WeaponViewController.h"

namespace DM {

class ResourceView;

class HammerViewController : public WeaponViewController {
    ENGINE_TYPE(HammerViewController, WeaponViewController)
public:
    HammerViewController() = default;

    Engine::Ref<ResourceView> actionsDisplay;

    Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar) override;
    Engine::Task<> ResolveTurn() override;
    bool CanAffordAbility(Engine::Ref<PlayerAbility> ability) override;
    void PayForAbility(Engine::Ref<PlayerAbility> ability) override;
    void OnAbilityEnd(Engine::Ref<PlayerAbility> ability) override;
    Engine::Task<> EndTurn() override;
};

} // namespace DM
