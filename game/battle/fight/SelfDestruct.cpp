#include "game/battle/fight/SelfDestruct.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace DM {

ENGINE_DEFINE_TYPE(SelfDestruct, "DM") { type.Field("lifetime", &SelfDestruct::lifetime); }

// Destroys the whole game object, not just this component; a lifetime of 0 ends it at the first
// Update.
void SelfDestruct::Update() {
    age += Engine::Time::deltaTime();
    if (age >= lifetime) Engine::Object::Destroy(Engine::Ref<Engine::Object>(gameObject()));
}

} // namespace DM
