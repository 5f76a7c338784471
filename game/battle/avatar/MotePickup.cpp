#include "game/battle/avatar/MotePickup.h"

#include "engine/core/Exceptions.h"

namespace DM {

ENGINE_DEFINE_TYPE(MotePickup, "DM") {}

Engine::Task<> MotePickup::PickUp(Engine::Ref<Entity> /*collector*/) {
    throw Engine::NotImplementedException("MotePickup.PickUp belongs to the avatar side.");
}

} // namespace DM
