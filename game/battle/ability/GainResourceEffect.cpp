/*
 * Turns ability events into gains on a single counter. Each handler chooses a multiplier and
 * passes it to Gain, which resolves the amount anew and asks Counter for the resource; Counter in
 * turn relies on the subclass's CounterOf.
 */
#include "game/battle/ability/GainResourceEffect.h"

#include <string>

#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(GainResourceEffect, "DM") { type.Field("amount", &GainResourceEffect::amount); }

using Engine::Ref;
using Engine::Task;

namespace {

// An impact or pierce must carry a record, so a null one throws here; what names the event in the
// message.
int32_t HitCount(const PlayerAbilityEffect& effect, const std::shared_ptr<ImpactRecord>& impact, const char* what) {
    if (!impact)
        throw Engine::NullReferenceException(effect.GetType().Name() + ": " + what + " without its record.");
    return impact->hitCount;
}

} // namespace

std::shared_ptr<Resource> GainResourceEffect::Counter() const {
    Ref<Avatar> avatar = ability()->targetAvatar();
    if (!avatar) throw Engine::NullReferenceException(name() + ": the ability has no avatar.");
    std::shared_ptr<Resource> counter = CounterOf(*avatar);
    // CounterOf may return null, so it is checked here once for all the subclasses.
    if (!counter) throw Engine::NullReferenceException(name() + ": the avatar is not in a fight.");
    return counter;
}

void GainResourceEffect::Gain(int32_t multiplier) {
    // A hit count of 3 with an amount of 2 gains 6.
    const int32_t gain = multiplier * Resolve(amount, "amount");
    Engine::Discard(Counter()->Gain(gain));
}

Task<> GainResourceEffect::OnProjectileImpact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>) {
    Gain(HitCount(*this, impact, "an impact"));
    co_return;
}

Task<> GainResourceEffect::OnProjectilePierce(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact, std::shared_ptr<MovePath>) {
    Gain(HitCount(*this, impact, "a pierce"));
    co_return;
}

Task<> GainResourceEffect::OnDealtDamage(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    // Unlike an impact or a pierce, dealt damage may come without a record, so null is skipped and
    // not an error.
    if (impact) Gain(impact->hitCount);
    co_return;
}

Task<> GainResourceEffect::OnProjectileAoeOverlap(Ref<Projectile>, std::shared_ptr<ImpactRecord>) {
    // The record is not read: an overlap counts as one unit however many hits it holds.
    Gain(1);
    co_return;
}

Task<> GainResourceEffect::OnProjectileAoeSpawn(Ref<Projectile>, Ref<AreaOfEffect>) {
    Gain(1);
    co_return;
}

} // namespace DM
