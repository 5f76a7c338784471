#pragma once
// FightViewController: the battle scene's HUD and camera fit. Declared ahead
// with what the fight flow and the beast use (the live instance, the beast
// panel, the camera fit); the fight screen completes it.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/dialogue/BeastStatsView.h"

namespace DM {

class FightViewController : public Engine::MonoBehaviour {
    ENGINE_TYPE(FightViewController, MonoBehaviour)
public:
    FightViewController() = default;

    // The live controller, set when it wakes; null while none lives.
    static Engine::Ref<FightViewController> instance;

    // Designer-set: the beast's name, stats and element panel.
    Engine::Ref<BeastStatsView> beastView;

    // Fits the world camera so that the arena fills the HUD's playfield.
    void AlignCameraToArena();

protected:
    // A second controller removes its object and keeps the first.
    void Awake() override;
};

} // namespace DM
