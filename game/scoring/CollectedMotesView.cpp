/*
 * Plays the spark counters one by one after the panel's own fade. SetData has to come before Show
 * or Skip, since both walk the counters it collected.
 */
#include "game/scoring/CollectedMotesView.h"

#include <utility>

namespace DM {

ENGINE_DEFINE_TYPE(CollectedMotesView, "DM") {
    type.Field("moteViewPool", &CollectedMotesView::moteViewPool);
    type.Field("fader", &CollectedMotesView::fader);
}

void CollectedMotesView::SetData(const std::vector<std::shared_ptr<MoteData>>& motes) {
    for (const std::shared_ptr<MoteData>& record : motes) {
        Engine::Ref<MoteView> view = moteViewPool->Spawn<MoteView>();
        view->SetData(record);
        view->onMoteCountIncrease += {this, &CollectedMotesView::OnMoteCountIncrease};
        // Added to those already there: a second SetData call would put its counters after the
        // first ones.
        moteViews.Add(view);
    }
}

void CollectedMotesView::OnMoteCountIncrease(std::shared_ptr<MoteData> record) {
    onMoteCountIncrease.Invoke(std::move(record));
}

Engine::Task<> CollectedMotesView::Show(Engine::CancellationToken token) {
    Engine::Task<> fade = fader->Show(token);
    co_await fade;
    for (int32_t i = 0; i < moteViews.Count(); ++i) {
        Engine::Ref<MoteView> view = moteViews[i];
        Engine::Task<> counting = view->Show(token);
        // Awaited inside the loop, so the next counter starts only when this one is done; a
        // cancellation here leaves the later ones unstarted.
        co_await counting;
    }
}

void CollectedMotesView::Skip() {
    fader->Skip();
    // Also reaches the counters that Show has not come to yet.
    for (int32_t i = 0; i < moteViews.Count(); ++i) moteViews[i]->Skip();
}

} // namespace DM
