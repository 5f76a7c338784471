#pragma once
// StatusEffectListView: the fight HUD's row of status icons, one view from
// the pool per status added after SetAvatar, returned when it goes.
#include "engine/async/Task.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/battle/avatar/StatusEffect.h"
#include "game/battle/avatar/StatusEffectView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class Avatar;

class StatusEffectListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(StatusEffectListView, MonoBehaviour)
public:
    StatusEffectListView() = default;

    // Serialized: a pool of StatusEffectView.
    Engine::Ref<Kelmo::PrefabPool> viewPool;
    Engine::List<Engine::Ref<StatusEffectView>> views;
    Engine::Ref<Avatar> avatar;

    // Statuses already present are not shown.
    void SetAvatar(Engine::Ref<Avatar> avatar);
    // A status no longer among the avatar's (protection removed it on
    // arrival) gets no icon.
    Engine::Task<> OnStatusEffectAdded(Engine::Ref<StatusEffect> effect);
    // Nothing for a status without a view.
    Engine::Task<> OnStatusEffectRemoved(Engine::Ref<StatusEffect> effect);

protected:
    void OnDestroy() override;
};

} // namespace DM
