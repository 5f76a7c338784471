#include "game/battle/avatar/StatusEffect.h"

#include "game/battle/avatar/Avatar.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusEffect, "DM") {
    type.Field("duplicateBehavior", &StatusEffect::duplicateBehavior);
    type.Field("effectType", &StatusEffect::effectType);
}

void StatusEffect::Initialize(Engine::Ref<Avatar> avatar_, int32_t amount) {
    avatar = std::move(avatar_);
    value_ = std::make_shared<Resource>(amount, -1, false);
    StartListeners();
}

void StatusEffect::OnDestroy() {
    StopListeners();
    avatar = nullptr;
}

} // namespace DM
