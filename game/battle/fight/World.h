#pragma once
// World: the fight's own clock. Shots, trails and flashes move by
// World::deltaTime, which the game can slow (timeScale), stop until told
// otherwise (Freeze) or stop for a moment (Freeze(seconds), the freeze frame
// of a hit). The moment is counted down in engine frame time by the scene's
// World component, so it ends although the game clock stands still.
//
// The clock's state is static: one clock for the whole program, kept across
// fights and scenes. Without a World component in the scene a timed freeze
// never runs out.
#include "engine/async/Task.h"
#include "game/core/KeSingleton.h"

namespace DM {

class World : public KeSingleton<World> {
    ENGINE_TYPE(World, MonoBehaviour)
public:
    World() = default;

    // Frozen until Unfreeze.
    static inline bool frozen = false;
    // Seconds of engine frame time the clock stays frozen.
    static inline float freezeTimer = 0.0f;

    // 0 while frozen, else the stored scale. Setting stores the scale and
    // leaves the freeze alone.
    static float timeScale();
    static void timeScale(float value);
    static bool isFrozen();
    // The engine's frame time x timeScale() x 1.5.
    static float deltaTime();

    static void Freeze();
    // A shorter freeze never cuts a longer one short.
    static void Freeze(float seconds);
    static void Unfreeze();
    // Completes at the first test (at once, then once a frame) that finds the
    // clock running.
    static Engine::Task<> WaitUntilUnfrozen();

protected:
    void Update() override;

private:
    static inline float timeScale_ = 1.0f;
};

} // namespace DM
