#pragma once
// BowViewController: the bow's turn. Each turn start brings 10 charge and then
// turns every ammo left into 10 charge, one ammo at a time with a short pause,
// before the player chooses; a bow ability also costs ammo. The HUD shows the
// ammo and a hint of the charge the next turn start will bring.
#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/battle/avatar/WeaponViewController.h"

namespace Kelmo {
class LocalizedText;
}

namespace DM {

class ResourceChangeRecord;
class ResourceView;

class BowViewController : public WeaponViewController {
    ENGINE_TYPE(BowViewController, WeaponViewController)
public:
    // The hint's text; argument 0 is the charge of the next turn start.
    static constexpr const char* kChargeHintText = "+{0} charge next turn";

    BowViewController() = default;

    Engine::Ref<ResourceView> ammoDisplay;
    int32_t chargePerTurn = 10;
    int32_t chargePerAmmo = 10;
    // Engine seconds after each conversion gain.
    float ammoConversionDelay = 0.2f;
    Engine::Ref<Kelmo::LocalizedText> chargeHint;

    Engine::Task<> EquipTo(Engine::Ref<Avatar> avatar) override;
    Engine::Task<> ResolveTurn() override;
    bool CanAffordAbility(Engine::Ref<PlayerAbility> ability) override;
    void PayForAbility(Engine::Ref<PlayerAbility> ability) override;

    void OnEquip(Engine::Ref<Avatar> avatar);
    void OnUnequip(Engine::Ref<Avatar> avatar);
    void OnChangeAmmo(std::shared_ptr<ResourceChangeRecord> record);
    void UpdateChargeHint(int32_t ammo);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
