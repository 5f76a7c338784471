/*
 * Ties an ability to the consumable above it: Awake caches that parent, and both the range lookup
 * and the use spent at the end read it, so Awake must have run first.
 */
#include "game/battle/ability/ConsumableAbility.h"

#include "game/battle/avatar/Consumable.h"

namespace DM {

ENGINE_DEFINE_TYPE(ConsumableAbility, "DM") {}

void ConsumableAbility::Awake() { consumable = GetComponentInParent<Consumable>(); }

Variable ConsumableAbility::GetSteps() { return Variable(consumable->data->range); }

void ConsumableAbility::OnAvatarAbilityEnd(Engine::Ref<PlayerAbility> ability) {
    PlayerAbility::OnAvatarAbilityEnd(std::move(ability));
    std::shared_ptr<Resource> uses = consumable->uses();
    Engine::Discard(uses->Lose(1));
}

} // namespace DM
