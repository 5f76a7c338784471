#pragma once
// The armour effects on the avatar's statistics: each adds one modifier of
// its own to a stat while active and removes exactly that one when it stops.
// The steps kinds add half again (a multiplier of 0.5); the others a flat
// `amount`.
#include <cstdint>
#include <memory>

#include "game/battle/avatar/ArmorEffect.h"

namespace DM {

class PlayerStat;
class PlayerStatModifier;

class StatArmorEffect : public ArmorEffect {
    ENGINE_TYPE(StatArmorEffect, ArmorEffect)
public:
    // The modifier this effect added; none while inactive.
    std::shared_ptr<PlayerStatModifier> statModifier;

    void StartListeners() override;
    void StopListeners() override;

protected:
    StatArmorEffect() = default;
    virtual std::shared_ptr<PlayerStat> stat() const = 0;
    virtual std::shared_ptr<PlayerStatModifier> NewModifier() const = 0;
};

class IncreaseAvatarStepsEffect : public StatArmorEffect {
    ENGINE_TYPE(IncreaseAvatarStepsEffect, StatArmorEffect)
public:
    IncreaseAvatarStepsEffect() = default;

protected:
    std::shared_ptr<PlayerStat> stat() const override;
    std::shared_ptr<PlayerStatModifier> NewModifier() const override;
};

class IncreaseProjectileStepsEffect : public StatArmorEffect {
    ENGINE_TYPE(IncreaseProjectileStepsEffect, StatArmorEffect)
public:
    IncreaseProjectileStepsEffect() = default;

protected:
    std::shared_ptr<PlayerStat> stat() const override;
    std::shared_ptr<PlayerStatModifier> NewModifier() const override;
};

class IncreaseEssenceBouncesEffect : public StatArmorEffect {
    ENGINE_TYPE(IncreaseEssenceBouncesEffect, StatArmorEffect)
public:
    IncreaseEssenceBouncesEffect() = default;
    int32_t amount = 1;

protected:
    std::shared_ptr<PlayerStat> stat() const override;
    std::shared_ptr<PlayerStatModifier> NewModifier() const override;
};

class IncreasePickupRadiusEffect : public StatArmorEffect {
    ENGINE_TYPE(IncreasePickupRadiusEffect, StatArmorEffect)
public:
    IncreasePickupRadiusEffect() = default;
    int32_t amount = 1;

protected:
    std::shared_ptr<PlayerStat> stat() const override;
    std::shared_ptr<PlayerStatModifier> NewModifier() const override;
};

} // namespace DM
