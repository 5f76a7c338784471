#pragma once
// MoteDropper: on a beast part, spawns the motes the beast's mote pool handed
// it when the part dies, one pickup per entry, thrown 200 to 300 units away.
#include <vector>

#include "game/battle/avatar/PickupDropper.h"
#include "game/data/Mote.h"

namespace DM {

class MoteDropper : public PickupDropper {
    ENGINE_TYPE(MoteDropper, PickupDropper)
public:
    // Motes are not turned.
    static inline const Kelmo::FloatRange moteRotationRange = Kelmo::FloatRange(0.0f, 0.0f);
    static inline const Kelmo::FloatRange moteDistanceRange = Kelmo::FloatRange(200.0f, 300.0f);

    MoteDropper() = default;

    // Serialized: the relative size of this dropper's share of the beast's motes.
    float weight = 1.0f;

    // The motes this dropper will spawn, in the order handed out.
    std::vector<Mote> moteDrops;
    // Set when motes were prevented from dropping.
    bool preventDrops = false;
    bool canDropMotes() const { return !preventDrops; }

    void AddMoteDrop(Mote mote) { moteDrops.push_back(mote); }
    void PreventMotesFromDropping() { preventDrops = true; }

    // Each mote's prefab from the fight's table; nothing once prevented.
    void SpawnPickupsOnDeath() override;
};

} // namespace DM
