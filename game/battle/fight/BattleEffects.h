#pragma once
// BattleEffects: the fight's shared particle pools, shakes and sounds, one
// component in the battle scene reached through FightManager.battleEffects.
// It has no behaviour: the beast's parts, tiles and death effect read it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/core/ShakeDefinition.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class BattleEffects : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleEffects, MonoBehaviour)
public:
    BattleEffects() = default;

    // Particles. The tile pools hold ShatteredTileFragment and TileAfterImage
    // templates; the others ParticleEffect.
    Engine::Ref<Kelmo::PrefabPool> shatteredTileFragmentPrefabPool;
    Engine::Ref<Kelmo::PrefabPool> afterImagePrefabPool;
    Engine::Ref<Kelmo::PrefabPool> shatterParticlePool;
    // Shattering by damage of kind 2 or 3.
    Engine::Ref<Kelmo::PrefabPool> shatterParticlePoolAlt;
    Engine::Ref<Kelmo::PrefabPool> coreDeathParticlePool;
    Engine::Ref<Kelmo::PrefabPool> corePreDeathParticlePool;
    Engine::Ref<Kelmo::PrefabPool> beastDeathParticlePoolA;
    Engine::Ref<Kelmo::PrefabPool> beastDeathParticlePoolB;
    // Shakes.
    Engine::Ref<ShakeDefinition> coreExplosionShake;
    Engine::Ref<ShakeDefinition> beastDeathShake;
    Engine::Ref<ShakeDefinition> extraShake;
    // Sound event paths.
    Engine::String scaleRegrowSound;
    Engine::String scaleRegrowFailSound;
};

} // namespace DM
