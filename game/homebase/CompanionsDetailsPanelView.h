#pragma once
// CompanionsDetailsPanelView: the expedition details' companions panel: one
// line per selected companion.
#include "engine/core/Ref.h"
#include "game/homebase/DetailsPanelView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class CompanionsDetailsPanelView : public DetailsPanelView {
    ENGINE_TYPE(CompanionsDetailsPanelView, DetailsPanelView)
public:
    CompanionsDetailsPanelView() = default;

    // Serialized.
    Engine::Ref<Kelmo::PrefabPool> companionViewPool;

    void Refresh(bool locked) override;
};

} // namespace DM
