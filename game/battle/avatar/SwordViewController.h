#pragma once
// SwordViewController: the sword and shield's turn. Actions are refilled at
// each turn start and lost at its end; an ability needs an action and its
// charge, and costs both (a consumable costs no action).
#include "engine/core/Ref.h"
#include "game/battle/avatar/WeaponViewController.h"

namespace DM {

class ResourceView;

class SwordViewController : public WeaponViewController {
    ENGINE_TYPE(SwordViewController, WeaponViewController)
public:
    SwordViewController() = default;

    Engine::Ref<ResourceView> actionsDisplay;

    Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar) override;
    Engine::Task<> ResolveTurn() override;
    bool CanAffordAbility(Engine::Ref<PlayerAbility> ability) override;
    void PayForAbility(Engine::Ref<PlayerAbility> ability) override;
    Engine::Task<> EndTurn() override;
};

} // namespace DM
