#pragma once
// RoomParticlesView: the particle effects of a home-base room, shown while the
// room's buttons are.
#include "engine/core/MonoBehaviour.h"

namespace DM {

class RoomParticlesView : public Engine::MonoBehaviour {
    ENGINE_TYPE(RoomParticlesView, Engine::MonoBehaviour)
public:
    RoomParticlesView() = default;

    // Activates the game object.
    void Show();
    // Deactivates it.
    void Hide();
};

} // namespace DM
