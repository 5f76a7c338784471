/*
 * Sets off a series of area flashes at the projectile once its move has ended, with a wait before
 * each and one more at the end. With count 3 and delay 0.2, flashes start after about 0.2, 0.4 and
 * 0.6 seconds, and the task ends at about 0.8.
 */
#include "game/battle/ability/MultiAoeDamage.h"

#include "engine/async/Waits.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(MultiAoeDamage, "DM") {
    type.Field("delay", &MultiAoeDamage::delay);
    type.Field("count", &MultiAoeDamage::count);
}

using Engine::Ref;
using Engine::Task;
using Engine::Vector3;

Task<> MultiAoeDamage::OnProjectileEndMove(Ref<Projectile> projectile, std::shared_ptr<MovePath>) {
    if (!projectile) throw Engine::NullReferenceException(name() + ": the event brought no projectile.");
    // Resolved once, so later changes do not alter a running series; zero or less gives no flash,
    // just the final wait.
    const int32_t flashes = Resolve(count, "count");
    for (int32_t i = 0; i < flashes; ++i) {
        Engine::WaitForSeconds pause(delay);
        co_await pause;
        // Position and direction are read after each wait, so a flash uses where the projectile is
        // by then.
        const Vector3 position = projectile->transform()->position();
        const Engine::Vector2 dir = projectile->moveDir;
        // Not awaited: each flash runs its own overlap and removal while the next wait runs.
        Engine::Discard(projectile->FlashAoe(position, Vector3(dir.x, dir.y, 0.0f), nullptr));
    }
    Engine::WaitForSeconds last(delay);
    co_await last;
}

} // namespace DM
