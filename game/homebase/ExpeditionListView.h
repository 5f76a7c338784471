#pragma once
// ExpeditionListView: the offered expeditions as panels grouped under biome
// headers, sorted by biome list order, quests before free hunts, quests by
// asset name.
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/data/ExpeditionData.h"
#include "game/data/MoteDataLookup.h"
#include "game/homebase/ExpeditionMapView.h"
#include "game/homebase/ExpeditionPanelView.h"
#include "kelmo/pools/PrefabPool.h"
#include "kelmo/ui/ToggleButtonGroup.h"

namespace DM {

class ExpeditionListView : public Engine::MonoBehaviour {
    ENGINE_TYPE(ExpeditionListView, Engine::MonoBehaviour)
public:
    static constexpr int32_t PendingFocusPriority = 0;

    ExpeditionListView() = default;

    Engine::Action<std::shared_ptr<ExpeditionData>> onChooseExpedition;
    // Serialized.
    Engine::Ref<Kelmo::PrefabPool> expeditionPanelPool;
    Engine::Ref<Kelmo::PrefabPool> biomeHeaderPool;
    Engine::Ref<Kelmo::ToggleButtonGroup> toggleButtonGroup;
    Engine::Ref<MoteDataLookup> moteDataLookup;
    Engine::Ref<ExpeditionMapView> mapView;

    // The spawned panels, in list order.
    std::vector<Engine::Ref<ExpeditionPanelView>> panels;

    // The sort of the list: true when a goes before b. Pairs it leaves equal
    // (two free expeditions of one list order) have no fixed order.
    static bool ComesBefore(const std::shared_ptr<ExpeditionData>& a, const std::shared_ptr<ExpeditionData>& b);

    // Rebuilds the panels and headers (the map must be refreshed first, so
    // the panels find their pins).
    void SetExpeditions(const std::vector<std::shared_ptr<ExpeditionData>>& expeditions);
    void AddExpedition(const std::shared_ptr<ExpeditionData>& e);
    // Refreshes every panel, in order.
    void Refresh();
    void OnChooseExpedition(std::shared_ptr<ExpeditionData> e);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace DM
