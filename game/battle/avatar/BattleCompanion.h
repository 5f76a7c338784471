#pragma once
// BattleCompanion: a companion that joins the player's fight and, once per
// fight, interrupts the beast's rampage with its own action. The fight's
// rampage step picks an unused companion, plays its splash and awaits its
// Execute; each kind of companion gives its own action and marks itself used
// as that action starts. The HUD listens to onUsedChanged.
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/String.h"
#include "game/data/CompanionData.h"

namespace DM {

class BattleCompanion : public Engine::MonoBehaviour {
    ENGINE_TYPE(BattleCompanion, MonoBehaviour)
public:
    // Raised by every write of isUsed, with the value written (also when unchanged).
    Engine::Action<bool> onUsedChanged;
    // The storage of isUsed, read by the fight; write it through isUsed(bool).
    bool used = false;
    // Its display name, icon, battle description, splash image and splash line.
    Engine::Ref<CompanionData> companion;
    // Played by the splash.
    Engine::String appearSound;

    bool isUsed() const { return used; }
    void isUsed(bool value);
    const Engine::Ref<CompanionData>& companionData() const { return companion; }

    BattleCompanion() = default;

    // The companion's action when it interrupts the rampage; each kind gives
    // its own (the base has none and faults with NotImplementedException).
    virtual Engine::Task<> Execute();
};

} // namespace DM
