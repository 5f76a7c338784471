#include "game/battle/avatar/Essence.h"

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "game/battle/ability/PlayerAbility.h"
#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(Essence, "DM") {}

namespace {
using AbilityEvent = AsyncCallback<Engine::Ref<PlayerAbility>>;
}  // namespace

void Essence::SetAvatar(Engine::Ref<Avatar> avatar_) {
    avatar = std::move(avatar_);
    avatar->onAbilityStart->Add(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityStart));
    avatar->onAbilityEnd->Add(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityEnd));
    transform()->SetParent(avatar->transform(), false);
    transform()->localPosition(Engine::Vector3::zero());
}

Engine::Task<> Essence::OnAbilityStart(Engine::Ref<PlayerAbility>) { return Engine::CompletedTask(); }

Engine::Task<> Essence::OnAbilityEnd(Engine::Ref<PlayerAbility>) { return Engine::CompletedTask(); }

void Essence::OnDestroy() {
    if (!avatar) return;
    avatar->onAbilityStart->Remove(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityStart));
    avatar->onAbilityEnd->Remove(AbilityEvent::AsyncHandler(this, &Essence::OnAbilityEnd));
}

} // namespace DM
