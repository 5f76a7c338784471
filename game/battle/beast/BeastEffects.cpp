/*
 * Stateless helpers that quietly do nothing when a pool, shake definition or camera is absent, so
 * callers can pass on whatever they hold. Burst alone leaves something running: its effect lives
 * on until the finish action gives it back to the pool.
 */
#include "game/battle/beast/BeastEffects.h"

#include <memory>

#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/core/KeShake.h"
#include "game/core/WorldCamera.h"
#include "game/dialogue/ParticleEffect.h"

namespace DM::BeastEffects {

Engine::Ref<BattleEffects> Find() { return Engine::Object::FindObjectOfType<BattleEffects>(); }

void Burst(const Engine::Ref<Kelmo::PrefabPool>& pool, Engine::Vector2 at) {
    if (!pool) return;
    Engine::Ref<ParticleEffect> effect = pool->Spawn<ParticleEffect>();
    if (!effect) return;
    // Detached first: with no parent, the local scale set below is also the world scale.
    effect->transform()->SetParent(nullptr);
    effect->transform()->position(Engine::Vector3(at.x, at.y, 0.0f));
    effect->transform()->localScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
    // One run: the handler clears the finish action and hands the effect back.
    Engine::Ref<Kelmo::PrefabPool> owner = pool;
    // Added before Play so that no finish is missed. Without the Clear, a reused effect would
    // gather one more handler per run and be despawned repeatedly.
    effect->onFinished += Engine::Action<>::Handler::Bind(effect.identity(), [effect, owner]() {
        effect->onFinished.Clear();
        owner->Despawn(effect);
    });
    effect->Play();
}

void ShakeCamera(const Engine::Ref<ShakeDefinition>& shake, float intensity) {
    if (!shake) return;
    Engine::Ref<WorldCamera> camera = WorldCamera::I();
    if (!camera) return;
    Engine::Ref<KeShake> shaker = camera->GetComponentInChildren<KeShake>();
    if (shaker) shaker->Shake(shake, intensity);
}

Engine::Task<> WaitSeconds(float seconds) {
    Engine::WaitForSeconds wait(seconds);
    co_await wait;
}

} // namespace DM::BeastEffects
