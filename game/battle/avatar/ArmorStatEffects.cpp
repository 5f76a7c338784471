/*
 * Adds a modifier to one avatar statistic and later removes that same object. StatArmorEffect
 * holds the whole start and stop sequence; the derived kinds only choose the statistic and build
 * the modifier. The statistics exist once the avatar has joined a fight, so starting earlier
 * throws.
 */
#include "game/battle/avatar/ArmorStatEffects.h"

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/PlayerStat.h"
#include "game/battle/avatar/PlayerStatModifier.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatArmorEffect, "DM") {}
ENGINE_DEFINE_TYPE(IncreaseAvatarStepsEffect, "DM") {}
ENGINE_DEFINE_TYPE(IncreaseProjectileStepsEffect, "DM") {}
ENGINE_DEFINE_TYPE(IncreaseEssenceBouncesEffect, "DM") { type.Field("amount", &IncreaseEssenceBouncesEffect::amount); }
ENGINE_DEFINE_TYPE(IncreasePickupRadiusEffect, "DM") { type.Field("amount", &IncreasePickupRadiusEffect::amount); }

namespace {
// Half of the value is added on top, so on its own it takes 40 to 60.
constexpr float kHalfAgain = 0.5f;

std::shared_ptr<PlayerStat> Require(std::shared_ptr<PlayerStat> stat) {
    if (!stat) throw Engine::NullReferenceException("The avatar has no statistics; has it joined the fight?");
    return stat;
}
}  // namespace

void StatArmorEffect::StartListeners() {
    // The statistic is fetched before the modifier is made; if that throws, statModifier stays as
    // it was and nothing new is recorded as added.
    std::shared_ptr<PlayerStat> target = stat();
    statModifier = NewModifier();
    target->AddModifier(statModifier);
}

void StatArmorEffect::StopListeners() {
    // Returns early without an avatar, where stat() would throw, and when nothing was added.
    // Clearing statModifier below makes a second stop do nothing.
    if (!avatar() || !statModifier) return;
    stat()->RemoveModifier(statModifier);
    statModifier = nullptr;
}

std::shared_ptr<PlayerStat> IncreaseAvatarStepsEffect::stat() const { return Require(RequireAvatar().avatarSteps()); }
std::shared_ptr<PlayerStatModifier> IncreaseAvatarStepsEffect::NewModifier() const {
    // The float argument makes this a multiplier.
    return std::make_shared<PlayerStatModifier>(kHalfAgain);
}

std::shared_ptr<PlayerStat> IncreaseProjectileStepsEffect::stat() const {
    return Require(RequireAvatar().projectileSteps());
}
std::shared_ptr<PlayerStatModifier> IncreaseProjectileStepsEffect::NewModifier() const {
    return std::make_shared<PlayerStatModifier>(kHalfAgain);
}

std::shared_ptr<PlayerStat> IncreaseEssenceBouncesEffect::stat() const {
    return Require(RequireAvatar().essenceActivations());
}
std::shared_ptr<PlayerStatModifier> IncreaseEssenceBouncesEffect::NewModifier() const {
    // The int32_t argument makes this a flat addition, unlike the float of the steps kinds.
    return std::make_shared<PlayerStatModifier>(amount);
}

std::shared_ptr<PlayerStat> IncreasePickupRadiusEffect::stat() const { return Require(RequireAvatar().pickupRadius()); }
std::shared_ptr<PlayerStatModifier> IncreasePickupRadiusEffect::NewModifier() const {
    return std::make_shared<PlayerStatModifier>(amount);
}

} // namespace DM
