/*
 * Turns a configured amount into a status on the avatar: Apply asks GetAmount for the number,
 * which comes from `value` or from the live beast statistics, and hands it to the avatar.
 */
#include "game/battle/avatar/ApplyStatusEffect.h"

#include <cmath>

#include "engine/core/Exceptions.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/fight/FightManager.h"
#include "game/state/BeastStats.h"

namespace DM {

ENGINE_DEFINE_TYPE(ApplyStatusEffect, "DM") {
    type.Field("statusEffect", &ApplyStatusEffect::statusEffect);
    type.Field("valueMode", &ApplyStatusEffect::valueMode);
    type.Field("value", &ApplyStatusEffect::value);
    type.Field("stat", &ApplyStatusEffect::stat);
    type.Field("multiplier", &ApplyStatusEffect::multiplier);
}

namespace {

// The fight is checked before the stat is looked at, so even an unlisted stat throws when no beast
// is present. Fixed mode never calls this and works without a fight.
int32_t BeastStatAmount(DM::BeastStat stat) {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->beast() || !fight->beast()->stats())
        throw Engine::NullReferenceException("ApplyStatusEffect needs the fight's beast and its statistics.");
    const std::shared_ptr<BeastStats>& stats = fight->beast()->stats();
    switch (stat) {
        case DM::BeastStat::Strength: return stats->strength()->amount();
        case DM::BeastStat::Defense: return stats->defense()->amount();
        case DM::BeastStat::Aggro: return stats->aggro()->amount();
        default: return 0;
    }
}

} // namespace

int32_t ApplyStatusEffect::GetAmount() const {
    int32_t base = 0;
    switch (valueMode) {
        case ValueMode::Fixed: base = value; break;
        case ValueMode::BeastStat: base = BeastStatAmount(stat); break;
        default: break;
    }
    const float product = multiplier * static_cast<float>(base);
    // Floor rounds towards minus infinity: 0.5 x 5 = 2.5 gives 2, while 0.5 x -5 = -2.5 gives -3.
    return static_cast<int32_t>(std::floor(product));
}

Engine::Task<> ApplyStatusEffect::Apply(Engine::Ref<Avatar> avatar) {
    const int32_t amount = GetAmount();
    avatar->AddStatusEffect(statusEffect, amount);
    return Engine::CompletedTask();
}

} // namespace DM
