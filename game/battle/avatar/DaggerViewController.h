#pragma once
// DaggerViewController: the dagger's turn. Each turn start brings 20 charge;
// an ability that counts daggers needs one in hand and spends one (or all of
// them); daggers come back through the abilities' own pickups.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/core/Resource.h"

namespace DM {

class ResourceView;

class DaggerViewController : public WeaponViewController {
    ENGINE_TYPE(DaggerViewController, WeaponViewController)
public:
    DaggerViewController() = default;

    int32_t chargePerTurn = 20;
    Engine::Ref<ResourceView> chargePerTurnDisplay;

    // What the charge-per-turn display shows; made by EquipTo.
    const std::shared_ptr<Resource>& chargePerTurnResource() const { return chargePerTurnResource_; }

    Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar) override;
    Engine::Task<> ResolveTurn() override;
    bool CanAffordAbility(Engine::Ref<PlayerAbility> ability) override;
    void PayForAbility(Engine::Ref<PlayerAbility> ability) override;

private:
    std::shared_ptr<Resource> chargePerTurnResource_;
};

} // namespace DM
