/*
 * Three projectile handlers, for impact, pierce and area overlap, pass their impact record to Play
 * and ignore their other arguments. Play gathers a weapon type, an element class and a tile class,
 * looks up a sound path with them in the weapon sound settings and hands it to the sound
 * controller as a one-shot. The weapon and the beast are looked up before the hit list is
 * examined, so a fight lacking either throws even for an impact that hit nothing.
 */
#include "game/battle/ability/PlayImpactSoundEffect.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "game/battle/ability/ImpactRecord.h"
#include "game/battle/avatar/Avatar.h"
#include "game/battle/avatar/WeaponViewController.h"
#include "game/battle/beast/Beast.h"
#include "game/battle/beast/BeastBarrier.h"
#include "game/battle/beast/BeastCore.h"
#include "game/battle/fight/Entity.h"
#include "game/battle/fight/FightManager.h"
#include "game/battle/fight/SettingsManager.h"
#include "game/battle/fight/WeaponSoundSettings.h"
#include "game/core/SoundController.h"
#include "game/data/BeastElement.h"
#include "game/data/BeastIdentity.h"
#include "game/data/Weapon.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayImpactSoundEffect, "DM") {}

using Engine::Ref;
using Engine::Task;

Task<> PlayImpactSoundEffect::OnProjectileImpact(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                 std::shared_ptr<MovePath>) {
    Play(impact);
    return Engine::CompletedTask();
}

Task<> PlayImpactSoundEffect::OnProjectilePierce(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact,
                                                 std::shared_ptr<MovePath>) {
    Play(impact);
    return Engine::CompletedTask();
}

Task<> PlayImpactSoundEffect::OnProjectileAoeOverlap(Ref<Projectile>, std::shared_ptr<ImpactRecord> impact) {
    Play(impact);
    return Engine::CompletedTask();
}

int32_t PlayImpactSoundEffect::ElementClass(int32_t elementNumber) {
    // For example, 3 passes both bounds and becomes 2, while 1 and 5 each fail one and become 0,
    // so the result stays within 0 to 3.
    return elementNumber >= 2 && elementNumber <= 4 ? elementNumber - 1 : 0;
}

// The core is tested first, so an entity with both components counts as a core. The entity must
// not be null; Play checks that before calling.
int32_t PlayImpactSoundEffect::TileClass(const Ref<Entity>& hit) {
    if (hit->GetComponent<BeastCore>()) return kCoreTile;
    if (hit->GetComponent<BeastBarrier>()) return kBarrierTile;
    return kOtherTile;
}

WeaponType PlayImpactSoundEffect::FightWeaponType() {
    Ref<FightManager> fight = FightManager::I();
    if (!fight) throw Engine::NullReferenceException("PlayImpactSoundEffect: there is no fight.");
    Ref<Avatar> avatar = fight->avatar();
    if (!avatar) throw Engine::NullReferenceException("PlayImpactSoundEffect: the fight has no avatar.");
    Ref<WeaponViewController> controller = avatar->weapon();
    if (!controller) throw Engine::NullReferenceException("PlayImpactSoundEffect: the avatar has no weapon controller.");
    // Slot 0 alone decides the weapon type. The count is tested first so that an empty list is not
    // indexed.
    if (controller->equipment.Count() == 0 || !controller->equipment[0])
        throw Engine::InvalidOperationException("PlayImpactSoundEffect: the weapon controller holds no weapon.");
    return controller->equipment[0]->weaponType();
}

void PlayImpactSoundEffect::Play(const std::shared_ptr<ImpactRecord>& impact) {
    if (!impact) throw Engine::NullReferenceException(name() + ": an impact sound needs an impact.");
    // This throws when there is no fight, so the fight can be dereferenced below without a second
    // check.
    const WeaponType weapon = FightWeaponType();

    Ref<Battle::Beast> beast = FightManager::I()->beast();
    if (!beast) throw Engine::NullReferenceException(name() + ": the fight has no beast.");
    if (!beast->identity || !beast->identity->element)
        throw Engine::NullReferenceException(name() + ": the fight beast has no identity or element.");
    const int32_t element = ElementClass(static_cast<int32_t>(beast->identity->element->elementType));

    // An empty hit list is a normal outcome and returns quietly, whereas a null first entry
    // throws.
    if (impact->hitEntities.Count() == 0) return;
    const Ref<Entity> hit = impact->hitEntities[0];
    if (!hit) throw Engine::MissingReferenceException(name() + ": the first entity the impact hit is gone.");
    const int32_t tile = TileClass(hit);

    Ref<WeaponSoundSettings> sounds = SettingsManager::I()->WeaponSoundSettings();
    if (!sounds) throw Engine::NullReferenceException(name() + ": there are no weapon sound settings.");
    const Engine::String path = sounds->GetSound(weapon, element, tile);
    if (Engine::String::IsNullOrEmpty(path)) {
        // The warning prints classes, not raw numbers: an element numbered 4 appears as element
        // class 3.
        Engine::Debug::LogWarning("No impact sound for weapon type " + std::to_string(static_cast<int32_t>(weapon)) +
                                  ", element class " + std::to_string(element) + ", tile class " +
                                  std::to_string(tile) + ".");
        return;
    }
    SoundController::I().PlayOneShot(path);
}

} // namespace DM
