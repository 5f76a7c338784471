/*
 * Takes charge from the ability's target avatar. The handlers for impact, pierce and ability start
 * share one path: each looks up the avatar and awaits LoseCharge, which picks the amount by
 * lossMode and waits for the charge resource. The projectile, impact and path of the event play no
 * part.
 */
#include "game/battle/ability/LoseChargeEffect.h"

#include "engine/core/Exceptions.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(LoseChargeEffect, "DM") {
    type.Field("lossMode", &LoseChargeEffect::lossMode);
    type.Field("fixedLoss", &LoseChargeEffect::fixedLoss);
}

Engine::Task<> LoseChargeEffect::LoseCharge(Engine::Ref<Avatar> avatar) {
    // Covers a null avatar too, so the handlers pass on what targetAvatar() gives without a check
    // of their own.
    if (!avatar || !avatar->charge()) throw Engine::NullReferenceException(name() + ": no avatar in a fight.");
    // The local shared_ptr keeps the resource alive across the co_await, even if the avatar lets
    // go of it meanwhile.
    std::shared_ptr<Resource> charge = avatar->charge();
    if (lossMode == LossMode::Fixed) {
        // Resolved anew on each event, and only in this mode: with All, fixedLoss is never read.
        const int32_t loss = Resolve(fixedLoss, "fixedLoss");
        Engine::Task<bool> lost = charge->Lose(loss);
        co_await lost;
    } else if (lossMode == LossMode::All) {
        Engine::Task<bool> lost = charge->LoseAll();
        co_await lost;
    }
}

Engine::Task<> LoseChargeEffect::OnProjectileImpact(Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>,
                                                    std::shared_ptr<MovePath>) {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    Engine::Task<> lost = LoseCharge(avatar);
    co_await lost;
}

Engine::Task<> LoseChargeEffect::OnProjectilePierce(Engine::Ref<Projectile>, std::shared_ptr<ImpactRecord>,
                                                    std::shared_ptr<MovePath>) {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    Engine::Task<> lost = LoseCharge(avatar);
    co_await lost;
}

Engine::Task<> LoseChargeEffect::OnAbilityStart() {
    Engine::Ref<Avatar> avatar = ability()->targetAvatar();
    Engine::Task<> lost = LoseCharge(avatar);
    co_await lost;
}

} // namespace DM
