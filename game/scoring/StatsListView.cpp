/*
 * Spawns a line per statistic from a pool and reveals the lines one after another once the title
 * has faded in. SetData has to run before Show or Skip, since both walk the statViews it fills.
 */
#include "game/scoring/StatsListView.h"

#include "engine/tween/Shortcuts.h"

namespace DM {

ENGINE_DEFINE_TYPE(StatsListView, "DM") {
    type.Field("statViewPool", &StatsListView::statViewPool);
    type.Field("titleFader", &StatsListView::titleFader);
    type.Field("separator", &StatsListView::separator);
}

// Empties the separator so that the fill in Show starts from zero.
void StatsListView::Awake() { separator->fillAmount(0.0f); }

void StatsListView::SetData(const std::vector<std::shared_ptr<StatData>>& stats) {
    for (const std::shared_ptr<StatData>& stat : stats) {
        Engine::Ref<StatView> view = statViewPool->Spawn<StatView>();
        view->SetData(stat);
        statViews.Add(view);
    }
}

Engine::Task<> StatsListView::Show(Engine::CancellationToken token) {
    Engine::DOFillAmount(separator, 1.0f, SeparatorFillDuration);
    Engine::Task<> title = titleFader->Show(token);
    co_await title;
    // By index: a handler may not change the list, but the walk must not
    // depend on an iterator across the awaits either.
    for (int32_t i = 0; i < statViews.Count(); ++i) {
        Engine::Ref<StatView> view = statViews[i];
        onStatShown.Invoke(view->statData());
        Engine::Task<> line = view->Show(token);
        co_await line;
    }
}

void StatsListView::Skip() {
    Engine::DOKill(separator, true);
    titleFader->Skip();
    for (int32_t i = 0; i < statViews.Count(); ++i) {
        Engine::Ref<StatView> view = statViews[i];
        // Skipping during the second of three lines makes the handlers hear 1, 2 and then 1, 2, 3,
        // so they must cope with repeats.
        onStatShown.Invoke(view->statData());
        view->Skip();
    }
}

} // namespace DM
