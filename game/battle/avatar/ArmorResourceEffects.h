#pragma once
// The armour effects on the avatar's resources: three raise a maximum while
// active (gaining the increase at the start, clamping when they stop), two
// give a one-time gain when they start.
#include <cstdint>
#include <memory>

#include "game/battle/avatar/ArmorEffect.h"

namespace DM {

class Resource;

// Raises a maximum by `amount` while active.
class IncreaseMaxArmorEffect : public ArmorEffect {
    ENGINE_TYPE(IncreaseMaxArmorEffect, ArmorEffect)
public:
    int32_t amount = 0;

    void StartListeners() override;
    void StopListeners() override;

protected:
    explicit IncreaseMaxArmorEffect(int32_t defaultAmount) : amount(defaultAmount) {}
    // The resource of the avatar the kind raises.
    virtual std::shared_ptr<Resource> resource() const = 0;
};

class IncreaseActionsEffect : public IncreaseMaxArmorEffect {
    ENGINE_TYPE(IncreaseActionsEffect, IncreaseMaxArmorEffect)
public:
    IncreaseActionsEffect() : IncreaseMaxArmorEffect(1) {}

protected:
    std::shared_ptr<Resource> resource() const override;
};

class IncreaseMaxChargeEffect : public IncreaseMaxArmorEffect {
    ENGINE_TYPE(IncreaseMaxChargeEffect, IncreaseMaxArmorEffect)
public:
    IncreaseMaxChargeEffect() : IncreaseMaxArmorEffect(5) {}

protected:
    std::shared_ptr<Resource> resource() const override;
};

class IncreaseMaxHealthEffect : public IncreaseMaxArmorEffect {
    ENGINE_TYPE(IncreaseMaxHealthEffect, IncreaseMaxArmorEffect)
public:
    IncreaseMaxHealthEffect() : IncreaseMaxArmorEffect(5) {}

protected:
    std::shared_ptr<Resource> resource() const override;
};

class IncreaseStartingBlockEffect : public ArmorEffect {
    ENGINE_TYPE(IncreaseStartingBlockEffect, ArmorEffect)
public:
    IncreaseStartingBlockEffect() = default;
    int32_t amount = 5;
    void StartListeners() override;
    void StopListeners() override {}
};

class IncreaseStartingChargeEffect : public ArmorEffect {
    ENGINE_TYPE(IncreaseStartingChargeEffect, ArmorEffect)
public:
    IncreaseStartingChargeEffect() = default;
    int32_t amount = 5;
    void StartListeners() override;
    void StopListeners() override {}
};

} // namespace DM
