#pragma once
// HammerAbility: a hammer ability. Its Inertia (`combo`, 0 to 5) lengthens the
// range: each point adds extraStepsMultiplier steps to a positive range.
#include <cstdint>
#include <memory>

#include "game/battle/ability/PlayerAbility.h"
#include "game/core/Resource.h"

namespace DM {

class HammerAbility : public PlayerAbility {
    ENGINE_TYPE(HammerAbility, PlayerAbility)
public:
    static constexpr int32_t kMaxCombo = 5;

    HammerAbility() = default;

    // Hammer
    // Gives X extra steps to move range per Inertia
    int32_t extraStepsMultiplier = 0;

    // The Inertia; made by Initialize.
    std::shared_ptr<Resource> combo() const { return combo_; }

    void Initialize(Engine::Ref<Avatar> avatar, bool isUpgraded) override;
    // The base steps n; above 0 the value gains combo x extraStepsMultiplier
    // and the base stays n, so the range shows as raised.
    Variable GetSteps() override;
    // The avatar's actions.
    int32_t GetWeaponResourceCount() override;

private:
    std::shared_ptr<Resource> combo_;
};

} // namespace DM
