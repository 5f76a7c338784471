#pragma once
// CompanionsView: the battle HUD's row of companion icons, filled once at
// fight start from the avatar's companions; its header shows only when there
// is at least one.
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/dialogue/GenericTooltipView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class Avatar;

class CompanionsView : public Engine::MonoBehaviour {
    ENGINE_TYPE(CompanionsView, MonoBehaviour)
public:
    CompanionsView() = default;

    Engine::Ref<Engine::GameObject> header;
    // Hands out the icons (Battle::CompanionView).
    Engine::Ref<Kelmo::PrefabPool> companionPool;
    Engine::Ref<GenericTooltipView> tooltipView;

    void Init(Engine::Ref<Avatar> avatar);
};

} // namespace DM
