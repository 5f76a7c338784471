/*
 * Passes four resources on to their views and runs the panel's faders side by side. Binding and
 * fading use different members, so neither depends on the other.
 */
#include "game/scoring/TotalRenownView.h"

#include <utility>

#include "engine/async/WhenAll.h"

namespace DM {

ENGINE_DEFINE_TYPE(TotalRenownView, "DM") {
    type.Field("faders", &TotalRenownView::faders);
    type.Field("totalRenownView", &TotalRenownView::totalRenownView);
    type.Field("levelView", &TotalRenownView::levelView);
    type.Field("nextLevelView", &TotalRenownView::nextLevelView);
    type.Field("renownBarView", &TotalRenownView::renownBarView);
}

// All four parameters share one type, so the compiler accepts swapped arguments; only their order
// decides which view gets which resource.
void TotalRenownView::SetResources(std::shared_ptr<Resource> total, std::shared_ptr<Resource> level,
                                   std::shared_ptr<Resource> requirement, std::shared_ptr<Resource> exp) {
    totalRenownView->SetResource(std::move(total));
    levelView->SetResource(std::move(level));
    nextLevelView->SetResource(std::move(requirement));
    renownBarView->SetResource(std::move(exp));
}

Engine::Task<> TotalRenownView::Show(Engine::CancellationToken token) {
    std::vector<Engine::Task<>> fades;
    fades.reserve(faders.size());
    for (const Engine::Ref<CanvasGroupFader>& fader : faders) fades.push_back(fader->Show(token));
    // Ends with the slowest fade: 0.2 and 0.5 seconds started together take 0.5, not 0.7.
    Engine::Task<> all = Engine::WhenAll(std::move(fades));
    co_await all;
}

void TotalRenownView::Skip() {
    for (const Engine::Ref<CanvasGroupFader>& fader : faders) fader->Skip();
}

} // namespace DM
