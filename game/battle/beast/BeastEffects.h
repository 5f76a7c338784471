#pragma once
// Small helpers the beast's parts and death effect share: the fight's effects,
// a pooled burst at a point, a camera shake and an engine-time wait.
#include "engine/async/Task.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/battle/fight/BattleEffects.h"

namespace DM::BeastEffects {

// The scene's BattleEffects, or null.
Engine::Ref<BattleEffects> Find();
// Spawns a ParticleEffect from the pool, detached, at `at` with unit scale;
// it returns itself to the same pool when finished. Nothing without a pool.
void Burst(const Engine::Ref<Kelmo::PrefabPool>& pool, Engine::Vector2 at);
// Shakes the world camera with the definition; nothing without a camera
// shake or a definition.
void ShakeCamera(const Engine::Ref<ShakeDefinition>& shake, float intensity);
// Completes after `seconds` of engine (scaled) time.
Engine::Task<> WaitSeconds(float seconds);

} // namespace DM::BeastEffects
