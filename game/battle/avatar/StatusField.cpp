#include "game/battle/avatar/StatusField.h"

#include "game/battle/fight/FightManager.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatusField, "DM") { type.Field("isPreview", &StatusField::isPreview); }

void StatusField::Awake() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (fight) fight->AddStatusField(Engine::Ref<StatusField>(this));
}

void StatusField::OnDestroy() {
    Engine::Ref<FightManager> fight = FightManager::I();
    if (fight) fight->RemoveStatusField(Engine::Ref<StatusField>(this));
}

} // namespace DM
