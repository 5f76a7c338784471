#include "game/battle/ability/PlayerAbilityEvent.h"

#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/ability/Projectile.h"

namespace DM {

ENGINE_DEFINE_TYPE(PlayerAbilityEvent, "DM") {}

void PlayerAbilityEvent::Initialize(Engine::Ref<PlayerAbility> ability) { ability_ = std::move(ability); }

} // namespace DM
