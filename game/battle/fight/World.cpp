/*
 * Derives the fight's frame time from the engine's, a stored scale and two independent freezes, a
 * flag and a countdown, either of which stops the clock alone.
 */
#include "game/battle/fight/World.h"

#include "engine/async/Waits.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace DM {

namespace {
// The game clock runs half again as fast as the engine's.
constexpr float kClockRate = 1.5f;
}  // namespace

ENGINE_DEFINE_TYPE(World, "DM") {}

float World::timeScale() { return isFrozen() ? 0.0f : timeScale_; }

void World::timeScale(float value) { timeScale_ = value; }

bool World::isFrozen() { return frozen || freezeTimer > 0.0f; }

// At scale 0.5, an engine frame of 0.02 s gives 0.02 x 0.5 x 1.5 = 0.015 s.
float World::deltaTime() { return Engine::Time::deltaTime() * timeScale() * kClockRate; }

void World::Freeze() { frozen = true; }

void World::Freeze(float seconds) { freezeTimer = Engine::Mathf::Max(seconds, freezeTimer); }

void World::Unfreeze() {
    // Both are cleared, since either one left set would keep the clock frozen.
    frozen = false;
    freezeTimer = 0.0f;
}

Engine::Task<> World::WaitUntilUnfrozen() {
    Engine::WaitUntil running([] { return !isFrozen(); });
    co_await running;
}

void World::Update() { freezeTimer = Engine::Mathf::Max(0.0f, freezeTimer - Engine::Time::deltaTime()); }

} // namespace DM
