/*
 * Turns the list of motes handed to the dropper into pickups thrown from its position when the
 * part dies.
 */
#include "game/battle/avatar/MoteDropper.h"

#include "engine/core/Exceptions.h"
#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(MoteDropper, "DM") { type.Field("weight", &MoteDropper::weight); }

void MoteDropper::SpawnPickupsOnDeath() {
    // Tested before the fight lookup, so a prevented dropper does not throw over a missing prefab
    // table.
    if (preventDrops) return;
    Engine::Ref<FightManager> fight = FightManager::I();
    if (!fight || !fight->motePrefabs)
        throw Engine::NullReferenceException("MoteDropper needs the fight's table of mote prefabs.");
    const Engine::Vector2 origin = Position();
    for (Mote mote : moteDrops) SpawnPickup(fight->motePrefabs->Get(mote), moteRotationRange, moteDistanceRange, origin);
}

} // namespace DM
