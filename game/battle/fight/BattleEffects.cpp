/*
 * Registers the pools, shakes and sound paths of BattleEffects with the engine's type system,
 * pairing a string name with a member pointer for each. That registration is all the code does: no
 * method runs during a fight, and other code reads the public members directly.
 */
#include "game/battle/fight/BattleEffects.h"

namespace DM {

// Name and member pointer are independent, so the compiler does not notice when a renamed member
// keeps its old string here.
ENGINE_DEFINE_TYPE(BattleEffects, "DM") {
    type.Field("shatteredTileFragmentPrefabPool", &BattleEffects::shatteredTileFragmentPrefabPool);
    type.Field("afterImagePrefabPool", &BattleEffects::afterImagePrefabPool);
    type.Field("shatterParticlePool", &BattleEffects::shatterParticlePool);
    type.Field("shatterParticlePoolAlt", &BattleEffects::shatterParticlePoolAlt);
    type.Field("coreDeathParticlePool", &BattleEffects::coreDeathParticlePool);
    type.Field("corePreDeathParticlePool", &BattleEffects::corePreDeathParticlePool);
    type.Field("beastDeathParticlePoolA", &BattleEffects::beastDeathParticlePoolA);
    type.Field("beastDeathParticlePoolB", &BattleEffects::beastDeathParticlePoolB);
    type.Field("coreExplosionShake", &BattleEffects::coreExplosionShake);
    type.Field("beastDeathShake", &BattleEffects::beastDeathShake);
    type.Field("extraShake", &BattleEffects::extraShake);
    type.Field("scaleRegrowSound", &BattleEffects::scaleRegrowSound);
    type.Field("scaleRegrowFailSound", &BattleEffects::scaleRegrowFailSound);
}

} // namespace DM
