#pragma once
// Rotato: a demonstration component that spins its object from player input
// (a steering action, flicks, drags, a boost, a stop and a right click) plus
// a gentle random wobble, the spin decaying over time. It stands still while
// the pause menu is up, and its pause action opens that menu.
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/String.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "kelmo/input/GenericPointer.h"

namespace Kelmo {

class Rotato : public Engine::MonoBehaviour {
    ENGINE_TYPE(Rotato, Engine::MonoBehaviour)
public:
    Rotato() = default;

    // Scale of the random wobble added to the spin every frame.
    float wobbleStrength = 1.0f;
    // Scale of the steering action's vector.
    float steerSpeed = 1.0f;
    // Scale of a flick's direction.
    float flickSpeed = 10.0f;
    // How fast the spin falls to zero, degrees per second per second.
    float damping = 1.0f;
    // Degrees per pixel of pointer movement while dragging.
    float dragSpeed = 1.0f;
    Engine::String steerAction = "Steer";
    Engine::String boostAction = "Boost";
    Engine::String stopAction = "Stop";
    Engine::String pauseAction = "Pause";
    // Degrees per second about up, right and forward (x, y, z).
    Engine::Vector3 spin;
    // Phase offsets of the three wobble waves.
    std::vector<float> wobbleSeeds;
    // Accumulated degrees about up (x), right (y) and forward (z); never wrapped.
    Engine::Vector3 angles;

    void OnFlick(std::shared_ptr<Flick> flick);
    void OnRightClick(Engine::Vector2 position);
    // Opens the pause menu and waits for the pause to end.
    Engine::Task<> Pause();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace Kelmo
