/*
 * Feeds four events into one FlashAoe call that differs only in projectile, direction and impact
 * record. Start and end of move use the projectile's current moveDir and pass no record; impact
 * and pierce take the direction from the record and pass it on. FlashAoe then reads position and
 * scale from the projectile and awaits the flash there.
 */
#include "game/battle/ability/SpawnAoe.h"

#include "engine/core/Exceptions.h"
#include "engine/core/Transform.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/fight/AoeData.h"
#include "game/battle/fight/AreaOfEffect.h"
#include "game/battle/fight/MovePath.h"

namespace DM {

ENGINE_DEFINE_TYPE(SpawnAoe, "DM") { type.Field("aoePrefab", &SpawnAoe::aoePrefab); }

using Engine::Ref;
using Engine::Task;
using Engine::Vector2;
using Engine::Vector3;

namespace {
Vector2 IncomingDir(const std::shared_ptr<ImpactRecord>& impact, const char* effect) {
    // The effect's name comes in as text because a free function has no name() to call.
    if (!impact) throw Engine::NullReferenceException(Engine::String(effect) + ": the event brought no impact record.");
    // Travel direction from before the hit, whatever moveDir holds by now.
    return impact->preImpactDir;
}
}  // namespace

Task<> SpawnAoe::FlashAoe(Ref<Projectile> projectile, Vector2 direction, std::shared_ptr<ImpactRecord> impact) {
    // Impact and pierce do not check the projectile themselves, so their null case ends here.
    if (!projectile) throw Engine::NullReferenceException(name() + ": there is no projectile to flash at.");
    if (!projectile->aoeData) throw Engine::NullReferenceException(name() + ": the projectile has no area data.");
    const Vector3 position = projectile->transform()->position();
    const float scale = projectile->aoeData->scale;
    // The flat direction gets a z of 0: (0.6, 0.8) becomes (0.6, 0.8, 0).
    Task<> flash = projectile->FlashAoe(aoePrefab, impact, position, Vector3(direction.x, direction.y, 0.0f), scale);
    co_await flash;
}

Task<> SpawnAoe::OnAbilityStart() {
    Ref<PlayerAbility> owner = ability();
    if (!owner || !owner->targetAvatar()) throw Engine::NullReferenceException(name() + ": no avatar owns the ability.");
    Ref<Projectile> own = owner->targetAvatar()->projectile();
    // Needed before moveDir is read below; FlashAoe's own check would come too late.
    if (!own) throw Engine::NullReferenceException(name() + ": the avatar has no projectile.");
    const Vector2 direction = own->moveDir;
    Task<> flash = FlashAoe(own, direction, nullptr);
    co_await flash;
}

Task<> SpawnAoe::OnProjectileEndMove(Ref<Projectile> projectile, std::shared_ptr<MovePath>) {
    if (!projectile) throw Engine::NullReferenceException(name() + ": the event brought no projectile.");
    const Vector2 direction = projectile->moveDir;
    Task<> flash = FlashAoe(projectile, direction, nullptr);
    co_await flash;
}

Task<> SpawnAoe::OnProjectileImpact(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                    std::shared_ptr<MovePath>) {
    const Vector2 direction = IncomingDir(impact, "SpawnAoe");
    Task<> flash = FlashAoe(projectile, direction, impact);
    co_await flash;
}

Task<> SpawnAoe::OnProjectilePierce(Ref<Projectile> projectile, std::shared_ptr<ImpactRecord> impact,
                                    std::shared_ptr<MovePath>) {
    const Vector2 direction = IncomingDir(impact, "SpawnAoe");
    Task<> flash = FlashAoe(projectile, direction, impact);
    co_await flash;
}

} // namespace DM
