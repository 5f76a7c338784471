#pragma once
// BattleEffects: the fight's shared particle pools and shakes. Declared ahead
// with what the beast's parts and death effect use; the battle set-up
// completes it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/ShakeDefinition.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class BattleEffects : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleEffects, MonoBehaviour)
public:
    BattleEffects() = default;

    // Serialized: pools of ParticleEffect.
    Engine::Ref<Kelmo::PrefabPool> coreDeathParticlePool;
    Engine::Ref<Kelmo::PrefabPool> corePreDeathParticlePool;
    Engine::Ref<Kelmo::PrefabPool> beastDeathParticlePoolA;
    Engine::Ref<Kelmo::PrefabPool> beastDeathParticlePoolB;
    // Serialized: shake definitions.
    Engine::Ref<ShakeDefinition> coreExplosionShake;
    Engine::Ref<ShakeDefinition> beastDeathShake;
    Engine::Ref<ShakeDefinition> extraShake;
};

} // namespace DM
