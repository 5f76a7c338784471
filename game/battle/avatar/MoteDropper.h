#pragma once
// MoteDropper: spawns the motes handed to it when its part dies. Declared
// ahead with what the beast side uses: the weight of its share, the motes
// handed to it and the switch that stops it dropping. The avatar side
// completes it.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "game/data/Mote.h"

namespace DM {

class MoteDropper : public Engine::MonoBehaviour {
    ENGINE_TYPE(MoteDropper, MonoBehaviour)
public:
    MoteDropper() = default;

    // Serialized: the relative size of this dropper's share of the beast's motes.
    float weight = 1.0f;

    // The motes this dropper will spawn, in the order handed out.
    std::vector<Mote> moteDrops;
    bool preventDrops = false;

    void AddMoteDrop(Mote mote) { moteDrops.push_back(mote); }
    void PreventMotesFromDropping() { preventDrops = true; }
};

} // namespace DM
