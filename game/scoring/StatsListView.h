#pragma once
// StatsListView: a titled list of statistics under a separator line that
// fills as the list shows. onStatShown is raised for each statistic as its
// line begins to show, and for every statistic again on a skip (the results
// screen counts the renown from it).
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/Delegate.h"
#include "engine/core/List.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/data/StatData.h"
#include "game/scoring/CanvasGroupFader.h"
#include "game/scoring/IAnimatedView.h"
#include "game/scoring/StatView.h"
#include "kelmo/pools/PrefabPool.h"

namespace DM {

class StatsListView : public Engine::MonoBehaviour, public IAnimatedView {
    ENGINE_TYPE(StatsListView, Engine::MonoBehaviour)
public:
    // The separator's fill time in seconds.
    static constexpr float SeparatorFillDuration = 1.0f;

    StatsListView() = default;

    Engine::Action<std::shared_ptr<StatData>> onStatShown;

    // Serialized, in this order.
    Engine::Ref<Kelmo::PrefabPool> statViewPool;
    Engine::Ref<CanvasGroupFader> titleFader;
    Engine::Ref<Engine::Image> separator;

    // The spawned lines, in data order.
    Engine::List<Engine::Ref<StatView>> statViews;

    // One line per statistic, in order, spawned from the pool.
    void SetData(const std::vector<std::shared_ptr<StatData>>& stats);
    // Starts the separator's fill (not awaited), fades the title in, then
    // raises onStatShown for each line and awaits its fade.
    Engine::Task<> Show(Engine::CancellationToken token) override;
    // Completes the separator's fill (one never started stays empty), skips
    // the title, and for every line raises onStatShown and skips its fade.
    void Skip() override;

protected:
    void Awake() override;
};

} // namespace DM
