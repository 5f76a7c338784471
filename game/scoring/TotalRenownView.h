#pragma once
// TotalRenownView: the renown panel after a win: the renown earned, the level,
// the renown the level needs and the experience bar, each a resource view,
// faded in together.
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "game/core/Resource.h"
#include "game/core/ResourceView.h"
#include "game/scoring/CanvasGroupFader.h"
#include "game/scoring/IAnimatedView.h"

namespace DM {

class TotalRenownView : public Engine::MonoBehaviour, public IAnimatedView {
    ENGINE_TYPE(TotalRenownView, Engine::MonoBehaviour)
public:
    TotalRenownView() = default;

    // Serialized, in this order.
    std::vector<Engine::Ref<CanvasGroupFader>> faders;
    Engine::Ref<ResourceView> totalRenownView;
    Engine::Ref<ResourceView> levelView;
    Engine::Ref<ResourceView> nextLevelView;
    Engine::Ref<ResourceView> renownBarView;

    // Binds the four views, in this order, to the four resources.
    void SetResources(std::shared_ptr<Resource> total, std::shared_ptr<Resource> level,
                      std::shared_ptr<Resource> requirement, std::shared_ptr<Resource> exp);

    // Starts every fader's Show at once and awaits them all.
    Engine::Task<> Show(Engine::CancellationToken token) override;
    void Skip() override;
};

} // namespace DM
